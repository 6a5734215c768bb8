// The face without a window: nothing is shown or heard, time is virtual and the input
// script is the only input.
#include "platform/face.h"

namespace {

FaceOpening open(Pc&) { return {}; }
void close(Pc&) {}
void present(Pc&, const ScreenView&) {}
void pollInput(Pc&) {}
void pace(Pc&, double) {}
bool audioStart(Pc&, Audio&) { return false; }
void audioStop(Pc&) {}
void titleLine(Pc&, std::string_view) {}

const Face HEADLESS_FACE = {
    "headless", true, open, close, present, pollInput, pace, audioStart, audioStop, titleLine, replaceProcess,
};

}  // namespace

const Face& headlessFace() { return HEADLESS_FACE; }
