#pragma once
// The ways of drawing in the vector registers of x86 machines; null where this machine
// (or this build's target) does not have them.
#include "pixel_rows.h"

namespace pixel_rows {

const RowDrawing* avx2Drawing();
const RowDrawing* avx512Drawing();

}  // namespace pixel_rows
