/*
 * Gives the sound tests a headless PC to pull samples from and a measure of their loudness, with
 * frame n at indexes 2n and 2n + 1.
 */
#include "audio_fixtures.h"

#include <algorithm>
#include <cstdlib>

int peak(const std::vector<int16_t>& interleaved, size_t fromFrame, size_t toFrame) {
    int largest = 0;
    // Frames past the end are left out, so an empty range gives 0.
    for (size_t i = fromFrame * 2; i < toFrame * 2 && i < interleaved.size(); ++i) {
        largest = std::max(largest, std::abs(static_cast<int>(interleaved[i])));
    }
    return largest;
}

#include <fstream>

#include "platform/pc.h"
#include "platform/pc_state.h"

std::unique_ptr<Pc, void (*)(Pc*)> audioPc(const TempDir& folder, const std::string& soundfont) {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "audio_test";
    char* argv[] = {name, nullptr};
    auto pc = createPcInFolder(folder.folder(), PROGRAM_ROOM, 1, argv);
    // The environment asked for no audio, so the mixer that render pulls from is put in here.
    pc->audio = createAudio(soundfont, true);
    return pc;
}

std::vector<int16_t> render(Pc& pc, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    renderAudio(*pc.audio, out.data(), frames);
    return out;
}
