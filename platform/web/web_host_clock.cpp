// The host's clock in the browser: the page's clock (platform/web/web_clock.js), read in
// one call.
#include <emscripten.h>

#include "platform/host_clock.h"

double hostClockSeconds() { return emscripten_get_now() / 1000.0; }
