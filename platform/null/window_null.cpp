// A build without a window face: only the headless face is there.
#include "platform/face.h"

const Face* windowFace() { return nullptr; }
