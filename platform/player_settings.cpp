/*
 * Turns the settings text into a PlayerSettings and back. Parsing begins with the defaults and
 * lays each accepted line over them, so a later line for the same setting wins and a refused line
 * changes nothing. A refusal travels as text: the helpers return "" for success or the reason, and
 * the parser adds the line number and collects it as a warning. Writing uses the same name tables
 * as reading, so what is written can be read back. The file functions at the end wrap these two in
 * the game folder's reads and writes.
 */
#include "player_settings.h"

#include "dos_path.h"
#include "error.h"
#include "text_helpers.h"

namespace {

// Indexed by PadControl's value, so the order must follow the enum. A missing name would still
// compile and leave a null pointer at the end, which the lookups would then compare against.
constexpr const char* PAD_NAMES[PAD_CONTROLS] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "Up", "Down", "Left", "Right", "UpLeft", "UpRight", "DownLeft", "DownRight",
};

// Highest rate an "fps" line may ask for; the lowest is 1, so zero is refused.
constexpr int MAX_FPS = 1000000;

struct Choice {
    const char* name;
    int value;
};
constexpr Choice ON_OFF[] = {{"on", 1}, {"off", 0}};
// The first entry is also what choiceName falls back to, and the order is the one shown in a
// refusal: "use sharp, integer, smooth".
constexpr Choice SCALINGS[] = {{"sharp", static_cast<int>(Scaling::SHARP)},
                               {"integer", static_cast<int>(Scaling::INTEGER)},
                               {"smooth", static_cast<int>(Scaling::SMOOTH)}};

// A value that is not in the table gives the first name, so the result is never null. Bools can be
// passed directly, as they convert to the 1 and 0 of ON_OFF.
template <size_t N>
const char* choiceName(const Choice (&choices)[N], int value) {
    for (const Choice& c : choices)
        if (c.value == value) return c.name;
    return choices[0].name;
}

// The value's choice, or why it is none.
template <size_t N>
std::string readChoice(const Choice (&choices)[N], std::string_view text, int& value) {
    // Collects the names passed over while searching; it is complete, and used, only when none
    // matched.
    std::string allowed;
    for (const Choice& c : choices) {
        if (sameTextIgnoringCase(text, c.name)) {
            value = c.value;
            return "";
        }
        allowed += allowed.empty() ? c.name : std::string(", ") + c.name;
    }
    return "use " + allowed;
}

// The range is checked on the long long, before narrowing, so the cast cannot lose digits. On a
// refusal the caller's value stays as it was.
std::string readWhole(std::string_view text, int low, int high, int& value) {
    long long number = 0;
    if (!parseWholeNumber(text, number) || number < low || number > high)
        return "not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    value = static_cast<int>(number);
    return "";
}

// The text must be longer than the prefix: a bare "key." does not count and ends up as an unknown
// setting.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() && sameTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Applies one "name = value"; returns why it cannot be, or "".
std::string applySetting(PlayerSettings& s, std::string_view name, std::string_view value) {
    int number = 0;
    if (startsWithIgnoringCase(name, "key.")) {
        int host = scanCodeForName(name.substr(4));
        // Asked before the range check, so that Pause gets its own reason instead of being called
        // an unknown key.
        if (host == KEY_PAUSE) return "the Pause key always pauses";
        // Keeps the index within the 128 entries of keys and leaves out entry 0, which stands for
        // no key.
        if (host <= 0 || host > 127) return "no key is named \"" + std::string(name.substr(4)) + "\"";
        int target = bindingTargetForName(value);
        // Only negative means unknown; KEY_NONE is 0 and passes, which is how "none" switches a
        // key off.
        if (target < 0) return "no key is named \"" + std::string(value) + "\"";
        s.keys[static_cast<size_t>(host)] = target;
        return "";
    }
    if (startsWithIgnoringCase(name, "pad.")) {
        PadControl control = padControlForName(name.substr(4));
        // COUNT is one past the last entry of pad, so it must be turned away before it is used as
        // an index.
        if (control == PadControl::COUNT) return "the pad has no \"" + std::string(name.substr(4)) + "\"";
        int target = bindingTargetForName(value);
        if (target < 0) return "no key is named \"" + std::string(value) + "\"";
        s.pad[static_cast<size_t>(control)] = target;
        return "";
    }
    std::string why;
    if (sameTextIgnoringCase(name, "volume.music")) {
        // The field is set only when the reason came back empty; the branches below work the same
        // way.
        if ((why = readWhole(value, 0, 100, number)).empty()) s.musicVolume = number;
    } else if (sameTextIgnoringCase(name, "volume.effects")) {
        if ((why = readWhole(value, 0, 100, number)).empty()) s.effectsVolume = number;
    } else if (sameTextIgnoringCase(name, "fps")) {
        if ((why = readWhole(value, 1, MAX_FPS, number)).empty()) s.fps = number;
    } else if (sameTextIgnoringCase(name, "scale")) {
        if ((why = readChoice(SCALINGS, value, number)).empty()) s.scaling = static_cast<Scaling>(number);
    } else if (sameTextIgnoringCase(name, "aspect")) {
        if ((why = readChoice(ON_OFF, value, number)).empty()) s.aspectCorrection = number != 0;
    } else if (sameTextIgnoringCase(name, "fullscreen")) {
        if ((why = readChoice(ON_OFF, value, number)).empty()) s.fullscreen = number != 0;
    } else if (sameTextIgnoringCase(name, "pause.on_focus_loss")) {
        if ((why = readChoice(ON_OFF, value, number)).empty()) s.pauseOnFocusLoss = number != 0;
    } else {
        why = "unknown setting";
    }
    return why;
}

}  // namespace

PlayerSettings defaultPlayerSettings() {
    PlayerSettings s;
    for (size_t host = 0; host < s.keys.size(); ++host) s.keys[host] = static_cast<int>(host);
    // Controls not bound below, such as the stick buttons and the shoulders, do nothing until the
    // player binds them.
    s.pad.fill(KEY_NONE);
    auto bind = [&](PadControl control, int target) { s.pad[static_cast<size_t>(control)] = target; };
    bind(PadControl::A, 28);       // Enter: fire, and yes to what is asked
    bind(PadControl::B, 1);        // Escape
    bind(PadControl::BACK, 1);
    bind(PadControl::START, 16);   // Q: the question whether to quit
    bind(PadControl::GUIDE, KEY_PAUSE);
    bind(PadControl::X, 19);       // R and C: the title screen's readme and settings,
    bind(PadControl::Y, 46);       // which a pad could not reach otherwise
    bind(PadControl::UP, 72);
    bind(PadControl::DOWN, 80);
    bind(PadControl::LEFT, 75);
    bind(PadControl::RIGHT, 77);
    bind(PadControl::UP_LEFT, 71);     // Home
    bind(PadControl::UP_RIGHT, 73);    // PgUp
    bind(PadControl::DOWN_LEFT, 79);   // End
    bind(PadControl::DOWN_RIGHT, 81);  // PgDn
    return s;
}

const char* padControlName(PadControl control) {
    int i = static_cast<int>(control);
    // COUNT and anything else outside the table give "", not null.
    return i >= 0 && i < PAD_CONTROLS ? PAD_NAMES[i] : "";
}

PadControl padControlForName(std::string_view name) {
    for (int i = 0; i < PAD_CONTROLS; ++i)
        if (sameTextIgnoringCase(name, PAD_NAMES[i])) return static_cast<PadControl>(i);
    return PadControl::COUNT;
}

// An unknown name's 0 from scanCodeForName would look just like KEY_NONE. So "none" is tested
// first, and a 0 after that becomes -1.
int bindingTargetForName(std::string_view name) {
    if (sameTextIgnoringCase(name, "none")) return KEY_NONE;
    int code = scanCodeForName(name);
    return code == 0 ? -1 : code;
}

std::string bindingTargetName(int target) { return target == KEY_NONE ? "none" : nameForScanCode(target); }

PlayerSettingsRead parsePlayerSettings(std::string_view text) {
    PlayerSettingsRead read{defaultPlayerSettings(), {}};
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // Steps over the newline. After a last line without one, pos lands beyond the size and the
        // loop ends; a final newline adds no empty line.
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so warnings give the number an
        // editor shows.
        ++lineNumber;
        // With no "#", find returns npos and substr keeps the whole line.
        std::string line = trimText(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        std::string why;
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            why = "not \"name = value\"";
        } else {
            std::string name = trimText(std::string_view(line).substr(0, equals));
            std::string value = trimText(std::string_view(line).substr(equals + 1));
            why = value.empty() ? "no value" : applySetting(read.settings, name, value);
        }
        if (!why.empty())
            read.warnings.push_back(std::string(PLAYER_SETTINGS_FILE) + " line " + std::to_string(lineNumber) + ": \"" +
                                    line + "\": " + why);
    }
    return read;
}

std::string formatPlayerSettings(const PlayerSettings& s) {
    std::string out = "# Brannoch's player settings: one \"name = value\" a line.\n";
    auto put = [&](const std::string& name, const std::string& value) { out += name + " = " + value + "\n"; };
    put("volume.music", std::to_string(s.musicVolume));
    put("volume.effects", std::to_string(s.effectsVolume));
    put("scale", choiceName(SCALINGS, static_cast<int>(s.scaling)));
    put("aspect", choiceName(ON_OFF, s.aspectCorrection));
    put("fullscreen", choiceName(ON_OFF, s.fullscreen));
    put("fps", std::to_string(s.fps));
    put("pause.on_focus_loss", choiceName(ON_OFF, s.pauseOnFocusLoss));
    const PlayerSettings defaults = defaultPlayerSettings();
    // Starts at 1 because applySetting refuses host code 0.
    for (int host = 1; host < 128; ++host) {
        int target = s.keys[static_cast<size_t>(host)];
        // A binding left out keeps its default when read back, so only changes need a line: the
        // pad's A set to KEY_NONE gives "pad.A = none", while A at 28 gives nothing.
        if (target != defaults.keys[static_cast<size_t>(host)]) put("key." + nameForScanCode(host), bindingTargetName(target));
    }
    for (int i = 0; i < PAD_CONTROLS; ++i) {
        int target = s.pad[static_cast<size_t>(i)];
        if (target != defaults.pad[static_cast<size_t>(i)]) put(std::string("pad.") + PAD_NAMES[i], bindingTargetName(target));
    }
    return out;
}

PlayerSettingsRead readPlayerSettingsFile(const GameFolder& folder) {
    if (!dosFileExists(folder, PLAYER_SETTINGS_FILE)) return {defaultPlayerSettings(), {}};
    try {
        return parsePlayerSettings(readDosFile(folder, PLAYER_SETTINGS_FILE, MAX_TEXT_FILE_BYTES));
    } catch (const BasicError& error) {
        // A file that cannot be read costs the player the settings, not the start: the defaults
        // come back with one warning. Exceptions other than BasicError pass through.
        return {defaultPlayerSettings(), {std::string(PLAYER_SETTINGS_FILE) + ": " + error.what()}};
    }
}

// The text is built from the settings alone, so comments and refused lines in the old file are not
// carried over.
void writePlayerSettingsFile(const GameFolder& folder, const PlayerSettings& settings) {
    writeDosFileAtomically(folder, PLAYER_SETTINGS_FILE, formatPlayerSettings(settings));
}
