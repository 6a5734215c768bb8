/*
 * Builds what the engine tests run on: a headless machine with a game in a scratch folder, image
 * and record files made in memory, held keys, and the real engine started as a child process. The
 * in-process helpers set variables of the whole test process, while runEngine passes its own list
 * to the child.
 */
#include "engine/engine_helpers.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/kit.h"
#include "platform/pc_state.h"

namespace fs = std::filesystem;

PcPtr makeHeadlessPc(const TempDir& folder, const std::string& inputScript) {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    // Variables left from an earlier test or from the shell are cleared, so that no script, trace
    // or frame limit carries over. This has to come before the machine is created.
    if (inputScript.empty()) ::unsetenv("BRANNOCH_INPUT");
    else ::setenv("BRANNOCH_INPUT", inputScript.c_str(), 1);
    ::unsetenv("BRANNOCH_TRACE");
    ::unsetenv("BRANNOCH_MAX_FRAMES");
    ::unsetenv("BRANNOCH_SHOTS");
    ::unsetenv("BRANNOCH_SHOT_AT");
    char name[] = "engine_tests";
    char* argv[] = {name, nullptr};
    PcPtr pc = createPcInFolder(folder.folder(), PROGRAM_ENGINE, 1, argv);
    kitInit(*pc, 3, 4);
    return pc;
}


RecordFile recordText(const std::string& text) {
    RecordFile file;
    file.dosName = "fixture";
    file.mode = RecordMode::READ;
    file.open = true;
    file.data = text;
    return file;
}

// Lays out a BSAVE file: a 7-byte header starting with 0xFD and ending in the data length, low
// byte first, then one slot per image. Shorter images are padded with zeros so that slot n starts
// at n * slotWords; each image must fit its slot.
std::string imageFile(const std::vector<std::vector<uint16_t>>& images, int slotWords) {
    std::string data;
    for (const auto& image : images) {
        std::vector<uint16_t> slot(static_cast<size_t>(slotWords), 0);
        std::copy(image.begin(), image.end(), slot.begin());
        for (uint16_t w : slot) {
            data += static_cast<char>(w & 0xFF);
            data += static_cast<char>(w >> 8);
        }
    }
    std::string file(7, '\0');
    file[0] = static_cast<char>(0xFD);
    file[5] = static_cast<char>(data.size() & 0xFF);
    file[6] = static_cast<char>((data.size() >> 8) & 0xFF);
    return file + data;
}

// The first word is the width in bits, 8 per pixel. Pixels go two to a word, the left one in the
// low byte; for 3 x 1 the words are 24, 1, a full pair, and a last pixel with a zero high byte.
std::vector<uint16_t> solidImage(int width, int height, uint8_t colour) {
    std::vector<uint16_t> words{static_cast<uint16_t>(width * 8), static_cast<uint16_t>(height)};
    const int pixels = width * height;
    for (int i = 0; i < pixels; i += 2) {
        const uint16_t low = colour;
        const uint16_t high = i + 1 < pixels ? colour : 0;
        words.push_back(static_cast<uint16_t>(low | (high << 8)));
    }
    return words;
}

// The machine needs the folder and the game needs the machine, so the class must declare them in
// that order.
GameFixture::GameFixture(const std::string& inputScript)
    : pc(makeHeadlessPc(folder, inputScript)), game(std::make_unique<engine::Game>(*pc)) {
    game->policy = FailurePolicy::SKIP;
}

// Writes the key state directly, so the key stays down until letGoKey; at() throws for a scan code
// outside the table.
void holdKey(Pc& pc, int scanCode) { pc.keyboard.held.at(static_cast<size_t>(scanCode)) = true; }
void letGoKey(Pc& pc, int scanCode) { pc.keyboard.held.at(static_cast<size_t>(scanCode)) = false; }

RunResult runEngine(const std::filesystem::path& folder, const std::vector<std::string>& environment) {
    // A fixed seed makes runs repeatable.
    std::vector<std::string> env{"BRANNOCH_SEED=1"};
    env.insert(env.end(), environment.begin(), environment.end());
    ChildRun run = runHeadlessChild(BRANNOCH_ENGINE_PATH, "data.dat", {}, folder, env);
    return RunResult{run.status, run.err};
}
