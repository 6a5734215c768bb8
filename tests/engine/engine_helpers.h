#pragma once
// What the game's tests share: a headless PC on a temporary game folder, and small file
// builders.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/run_child.h"
#include "engine/game.h"
#include "platform/pc.h"
#include "shared/record_file.h"
#include "support/temp_dir.h"

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

// A headless PC on the folder with the kit's three layers and four sound slots, reading
// the input script at that path when one is given.
PcPtr makeHeadlessPc(const TempDir& folder, const std::string& inputScript = "");

// A record file opened for reading over the given text, as if read from disk.
RecordFile recordText(const std::string& text);

// A binary image file holding the given images, each padded to slotWords words.
std::string imageFile(const std::vector<std::vector<uint16_t>>& images, int slotWords);
// A SpriteImage of w x h pixels all of one colour.
std::vector<uint16_t> solidImage(int width, int height, uint8_t colour);

// A game on a PC whose game folder is a fresh temporary one, under the skip policy as
// during play.
struct GameFixture {
    explicit GameFixture(const std::string& inputScript = "");
    TempDir folder;
    PcPtr pc;
    std::unique_ptr<engine::Game> game;
};

void holdKey(Pc& pc, int scanCode);
void letGoKey(Pc& pc, int scanCode);

struct RunResult {
    int status = -1;
    std::string err;
};

// Runs the real game as a child process in the folder, headless, with the extra
// environment; killed after a minute.
RunResult runEngine(const std::filesystem::path& folder, const std::vector<std::string>& environment);
