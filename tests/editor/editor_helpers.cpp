/*
 * Builds the setting in which the editor's tests run and the data they feed it. A fixture makes a
 * PC without window or sound on a temporary folder, puts it in the graphics mode and gives an
 * editor on top of it; tests queue keys, call editor code and then look at the screen memory. The
 * image builders produce the number text that the editor reads. For whole-program tests, runRoom
 * starts the editor as a child process with a script file instead.
 */
#include "editor/editor_helpers.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/display.h"
#include "platform/pc_state.h"

namespace fs = std::filesystem;


namespace {
PcPtr makePc(const TempDir& folder) {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    // Values left over in the shell that runs the tests could otherwise feed in input or change a
    // run. This has to happen before the PC is created below.
    for (const char* name : {"BRANNOCH_INPUT", "BRANNOCH_MAX_FRAMES", "BRANNOCH_SHOTS", "BRANNOCH_SHOT_AT",
                             "BRANNOCH_RECORD", "BRANNOCH_TRACE"})
        ::unsetenv(name);
    char name[] = "editor_tests";
    char* argv[] = {name, nullptr};
    return createPcInFolder(folder.folder(), PROGRAM_ROOM, 1, argv);
}
}  // namespace

// Members are built in the order folder, pc, editor, as each needs the one before, and destroyed
// the other way round. Reordering them in the struct would break this.
EditorFixture::EditorFixture() : pc(makePc(folder)), editor(std::make_unique<editor::Editor>(*pc)) {
    setGraphicsMode(*pc);
}

void EditorFixture::type(const std::string& keys) {
    for (char c : keys) pc->script.untimed.push_back(c);
}

void EditorFixture::typeLines(const std::vector<int>& numbers) {
    for (int n : numbers) type(std::to_string(n) + "\r");
}

// A key can have left the script and still wait in the keyboard buffer, so both must be empty.
bool EditorFixture::allTyped() const { return pc->script.untimed.empty() && pc->keyboard.buffer.empty(); }

uint8_t EditorFixture::screenAt(int x, int y) const { return screenPixels(*pc)[y * SCREEN_WIDTH + x]; }

int EditorFixture::textPixelsInRow(int row) const {
    int n = 0;
    for (int y = (row - 1) * 8; y < row * 8; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) n += screenAt(x, y) == editor::TEXT_COLOUR;
    return n;
}

std::string textImage(int width, int height, uint8_t colour, int words) {
    std::vector<int> items{width * 8, height};
    const int pixels = width * height;
    // Two pixels share a word, the left one in the low byte. With an odd pixel count the last high
    // byte is 0.
    for (int i = 0; i < pixels; i += 2) items.push_back(colour | ((i + 1 < pixels ? colour : 0) << 8));
    // This pads with zeros or cuts: 100 words for a 20 x 20 image drops more than half of its 202,
    // which gives a file that ends too early.
    items.resize(static_cast<size_t>(words), 0);
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        // Words are written as signed 16-bit numbers, so colour 128 twice, 32896, becomes -32640.
        text += std::to_string(static_cast<int16_t>(items[i]));
        text += (i % 16 == 15 || i + 1 == items.size()) ? "\r\n" : ",";
    }
    return text;
}

std::string baddieFile(int frames, uint8_t base) {
    std::string text = std::to_string(frames) + ",0\r\n";
    for (int f = 1; f <= frames; ++f) text += textImage(4, 4, static_cast<uint8_t>(base + f), 1029);
    return text;
}

std::vector<uint8_t> imageBytes(int width, int height, const std::vector<uint8_t>& pixels) {
    // The width is stored times 8, low byte first: 40 gives 320, which is the bytes 64 and 1.
    std::vector<uint8_t> bytes{static_cast<uint8_t>((width * 8) & 0xFF), static_cast<uint8_t>((width * 8) >> 8),
                               static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8)};
    for (uint8_t p : pixels) bytes.push_back(p);
    return bytes;
}

RoomRun runRoom(const std::filesystem::path& folder, const std::string& script) {
    {
        // The inner block closes the file, and so flushes it, before the child starts to read it.
        std::ofstream out(folder / "input.txt", std::ios::binary);
        out << script;
    }
    ChildRun run = runHeadlessChild(BRANNOCH_ROOM_PATH, "room", {}, folder, {"BRANNOCH_INPUT=input.txt"});
    return RoomRun{run.status, run.err};
}
