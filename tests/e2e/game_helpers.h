#pragma once
// A small playable game folder for the tests that run the game beside the editor, the
// level checker or a hostile level: known colours, the fixed frames, a level of one row
// of rooms, and screenshots read back as colours.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/images.h"
#include "support/temp_dir.h"

// Palette entries of pure colours; every other entry is a dark grey.
inline constexpr uint8_t RED = 200, GREEN = 201, BLUE = 202, YELLOW = 203, MAGENTA = 204, CYAN = 205;

// The game palette, settings, the player's, shot and sparkle frames, "temp\", and a level
// of `columns` rooms in one row with the given folders and first room.
struct FixtureLevel {
    std::string folder;  // the game folder below the test's folder, "" for the folder itself
    int columns = 1;
    int startX = 20, startY = 167, energy = 100;
    std::string tileDir = "tiles\\", spriteDir = "sprites\\", roomDir = "rooms\\";
    std::string firstRoom = "room0101.dat";
};
void writeFixtureGame(const TempDir& dir, const FixtureLevel& level = {});

// The editor's catalogue and text pictures, and the game's binary ones under the same
// names: a red block "stone", a magenta bush, a green coin, a blue heart and a yellow bat
// of two frames; with a backdrop "sky" (all cyan, its palette changing nothing) and a
// song "tune" (repeating every 30 s) when asked.
void writeEditorPictures(const TempDir& dir, bool withBackdropAndMusic = false);

// A w x h picture of one colour.
Picture solidPicture(int w, int h, uint8_t colour);
// A binary image file of the frames, each in a slot of slotWords words.
std::string binaryImage(const std::vector<Picture>& frames, int slotWords);
// The editor's text image of the frames, slotWords words each (a baddie's first gives
// the frame count).
std::string textImage(const std::vector<Picture>& frames, int slotWords, bool withFrameCount = false);

// A screenshot's pixels, 0xRRGGBB.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels.at(static_cast<size_t>(y * width + x)); }
    // How many pixels of the box (x, y, w, h) have the colour of the palette entry.
    int count(int x, int y, int w, int h, uint8_t entry) const;
};
Screenshot readScreenshot(const std::string& path);
// The screenshot colour of one of the pure entries.
uint32_t colourOf(uint8_t entry);

// The trace's lines, and one field of a line ("cash", "energy", "x", "room").
std::vector<std::string> traceLines(const std::string& text);
std::string traceField(const std::string& line, const std::string& name);
