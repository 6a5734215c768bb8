#pragma once
// The PC's whole state. Only the platform includes this header; programs use the
// operations of the other platform headers.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "display.h"
#include "interrupts.h"

struct Pc {
    std::string programName;
    std::vector<std::string> arguments;

    AudioPtr audio;

    std::array<InterruptHandler, 256> interruptVector{};
    std::vector<uint8_t> dataSegment = std::vector<uint8_t>(65536, 0);

    // The platform adds the display, kit, console, keyboard, clock, script, timer and face.
};
