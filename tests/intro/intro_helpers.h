#pragma once
// A headless PC for driving the intro's operations in-process, a driver stand-in that
// records the music calls it receives, and ways to read what a frame drew.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intro/intro.h"
#include "platform/pc.h"
#include "shared/record_file.h"
#include "support/temp_dir.h"

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

// A headless PC whose game folder is the given one.
PcPtr makeHeadlessPc(const TempDir& folder);

// Puts a recorder on the music interrupt; the BX of every call is appended.
void recordMusicCalls(Pc& pc, std::shared_ptr<std::vector<int>> calls);

// A script held in memory, open for reading (CR LF line ends added).
RecordFile scriptFile(const std::vector<std::string>& lines);

// An intro on a headless PC in the graphics mode with its two layers, under the skip policy.
class IntroDrawingTest : public ::testing::Test {
protected:
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    intro::Intro intro{*pc};
    void SetUp() override;
};

// The smallest box holding every pixel whose colour lies in low..high (an empty box when
// there is none).
struct Box {
    int x1 = 999, y1 = 999, x2 = -1, y2 = -1;
    bool operator==(const Box&) const = default;
};
Box inkBox(const uint8_t* pixels, int low, int high);
