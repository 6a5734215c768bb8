#pragma once
// What the editor's tests share: a headless PC in the graphics mode, an editor whose
// files live in a temporary folder, typed keys, and builders of its text files.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/run_child.h"
#include "editor/editor.h"
#include "platform/pc.h"
#include "support/temp_dir.h"

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

struct EditorFixture {
    EditorFixture();
    TempDir folder;
    PcPtr pc;
    std::unique_ptr<editor::Editor> editor;
    // Characters as typed ("\r" Enter, "\x1b" Escape), read after those typed before.
    void type(const std::string& keys);
    // Lines of numbers, each ended with Enter.
    void typeLines(const std::vector<int>& numbers);
    bool allTyped() const;
    uint8_t screenAt(int x, int y) const;
    // Pixels of the menus' text colour in a text row (1..25) of the screen.
    int textPixelsInRow(int row) const;
};

// A text image file: a width x height image of one colour, zero-padded to words items.
std::string textImage(int width, int height, uint8_t colour, int words);
// A baddie graphics file of that many frames, frame f a 4 x 4 image of colour base + f.
std::string baddieFile(int frames, uint8_t base);
// The words of an image as bytes, for drawing straight into a picture.
std::vector<uint8_t> imageBytes(int width, int height, const std::vector<uint8_t>& pixels);

struct RoomRun {
    int status = -1;
    std::string err;
};
// Runs the real editor headless as a child process in the folder with the input script;
// killed after a minute.
RoomRun runRoom(const std::filesystem::path& folder, const std::string& script);
