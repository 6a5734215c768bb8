// The four title keys: start the game, the readme viewer or the settings program in
// the intro's place, or quit to DOS with the readme shown and the drivers removed.
#include "intro/launch.h"

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/record_file.h"

namespace intro {

namespace {

const char* programFor(float choice) {
    if (choice == MENU_PLAY) return "data.dat";
    if (choice == MENU_README) return "readme.com";
    if (choice == MENU_CONFIG) return "config.exe";
    return nullptr;
}

void writeOneRecord(const Pc& pc, const char* dosName, RecordItem item) {
    RecordFile file = openRecordFile(gameFolder(pc), dosName, RecordMode::WRITE);
    writeRecord(file, {item});
    closeRecordFile(file);
}

}  // namespace

void preferTitlePadKeys(Pc& pc) {
    preferPadKey(pc, PadControl::START, 25);  // P
    preferPadKey(pc, PadControl::A, 25);
    preferPadKey(pc, PadControl::BACK, 16);   // Q
}

bool menuChoiceForKey(const std::string& key, float& choice) {
    if (key.size() != 1) return false;
    switch (key[0]) {
        case 'Q': case 'q': choice = MENU_QUIT; return true;
        case 'P': case 'p': choice = MENU_PLAY; return true;
        case 'R': case 'r': choice = MENU_README; return true;
        case 'C': case 'c': choice = MENU_CONFIG; return true;
        default: return false;
    }
}

std::string handOverText(const std::string& arguments) {
    size_t start = arguments.find_first_not_of(' ');
    std::string text = start == std::string::npos ? std::string() : arguments.substr(start);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void launchChoice(Intro& intro) {
    Pc& pc = intro.pc;
    skipOnFailure(intro, [&] { stopMusic(pc, intro.music); });
    skipOnFailure(intro, [&] { kitClose(pc); });
    if (const char* program = programFor(intro.menuChoice)) {
        // The game reads its level name from here; a missing temp directory skips it.
        skipOnFailure(intro, [&] {
            writeOneRecord(pc, "temp\\null.", handOverText(commandLineArguments(pc)));
        });
        skipOnFailure(intro, [&] { replaceProgram(pc, program, ""); });
    }
    // Reached on quit, or when the chosen program could not be started.
    for (const char* command : {"mode 80", "type readme.txt", "echo.", "pause", "sound\\sbsim /u >nul",
                                "sound\\sbmidi /u >nul"})
        skipOnFailure(intro, [&] { runCommand(pc, command); });
    if (intro.menuChoice == MENU_QUIT) skipOnFailure(intro, [&] { writeOneRecord(intro.pc, "test", Real{intro.keyBlock}); });
    endProgram(pc, 0);
}

}  // namespace intro
