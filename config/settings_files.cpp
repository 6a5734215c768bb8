// The settings files as the program finds them and leaves them: a file that cannot be
// read starts from the demo's values and says so; one that cannot be written says so.
#include "config/config.h"
#include "platform/error.h"
#include "platform/pc.h"
#include "platform/player_settings.h"

namespace config {

namespace {

std::string startNote(const char* file, const BasicError& error, const std::string& fallback) {
    bool missing = std::string(error.what()) == ERR_FILE_NOT_FOUND;
    return std::string(missing ? "No " : "") + file + (missing ? ": " : " damaged: ") + fallback;
}

}  // namespace

void addNote(ConfigProgram& config, const std::string& text) {
    if (config.noteCount == MAX_NOTES) {
        for (int i = 1; i < MAX_NOTES; ++i) config.notes.at(i) = config.notes.at(i + 1);
        --config.noteCount;
    }
    config.notes.at(++config.noteCount) = text;
}

void readSettingsFiles(ConfigProgram& config) {
    try {
        config.game = readEngineConfig(gameFolder(config.pc));
    } catch (const BasicError& error) {
        config.game = {DEFAULT_SOUND_ON, DEFAULT_MUSIC_ON, 0};
        addNote(config, startNote("Config.Def", error, "sound and music on"));
    }
    try {
        config.timerValue = readTimerValue(gameFolder(config.pc));
    } catch (const BasicError& error) {
        config.timerValue = DEFAULT_TIMER_VALUE;
        addNote(config, startNote("timer.dat", error, "pace " + std::to_string(DEFAULT_TIMER_VALUE)));
    }
    // Read as the file holds it: the environment's overrides are for one run, not to keep.
    PlayerSettingsRead read = readPlayerSettingsFile(gameFolder(config.pc));
    config.player = read.settings;
    if (read.warnings.size() == 1) addNote(config, read.warnings.front());
    else if (!read.warnings.empty())
        addNote(config, std::string(PLAYER_SETTINGS_FILE) + ": " + std::to_string(read.warnings.size()) +
                            " bad lines left out");
}

bool saveSettingsFiles(ConfigProgram& config) {
    config.noteCount = 0;
    bool saved = true;
    auto save = [&](const char* file, auto&& write) {
        try {
            write();
        } catch (const BasicError& error) {
            addNote(config, std::string(file) + " not saved: " + error.what());
            saved = false;
        }
    };
    save("Config.Def", [&] { writeEngineConfig(gameFolder(config.pc), config.game); });
    save("timer.dat", [&] { writeTimerValue(gameFolder(config.pc), config.timerValue); });
    save(PLAYER_SETTINGS_FILE, [&] { writePlayerSettingsFile(gameFolder(config.pc), config.player); });
    return saved;
}

}  // namespace config
