// Random "brannoch.cfg": every line is taken or named in one warning, and the settings
// read, written as the settings program writes them, read back the same without a
// warning.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/player_settings.h"

namespace {

bool same(const PlayerSettings& a, const PlayerSettings& b) {
    return a.keys == b.keys && a.pad == b.pad && a.musicVolume == b.musicVolume && a.effectsVolume == b.effectsVolume &&
           a.scaling == b.scaling && a.aspectCorrection == b.aspectCorrection && a.fullscreen == b.fullscreen &&
           a.fps == b.fps && a.pauseOnFocusLoss == b.pauseOnFocusLoss;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text = inputBytes(bytes, size);
    const PlayerSettingsRead read = parsePlayerSettings(text);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    require(read.warnings.size() <= lines, "at most one warning a line");
    const std::string written = formatPlayerSettings(read.settings);
    const PlayerSettingsRead back = parsePlayerSettings(written);
    require(back.warnings.empty(), "the settings written read back without a warning");
    require(same(back.settings, read.settings), "the settings written read back the same");
    require(formatPlayerSettings(back.settings) == written, "writing them again gives the same text");
    return 0;
}
