// Script numbers are reals; where one is used as a count, coordinate or colour it is
// taken to a whole number, and one outside 16 bits is "Overflow".
#include <cmath>

#include "intro/intro.h"
#include "platform/int16.h"

namespace {
int checkedWhole(double whole) {
    if (!(whole >= -32768.0 && whole <= 32767.0)) fail(ERR_OVERFLOW);  // NaN fails too
    return static_cast<int>(whole);
}
}  // namespace

int roundReal(float value) { return checkedWhole(std::nearbyint(static_cast<double>(value))); }
