// A small program on the emulated PC for the platform's end-to-end tests. Its first
// argument picks what it does; it reports on standard output.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/error.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/pc.h"

namespace {

std::string word(const std::string& text, int index) {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find(' ', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    return text.substr(start, text.find(' ', start) - start);
}

// chain N: shows a frame in colour N, reads a line, then hands over to itself with N-1.
void chain(Pc& pc, int n) {
    std::printf("pid=%d n=%d\n", static_cast<int>(getpid()), n);
    clearLayer(pc, WORK_LAYER, static_cast<uint8_t>(n));
    copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
    std::string typed = inputLine(pc, "");
    std::printf("line=%s\n", typed.c_str());
    std::fflush(stdout);
    if (n > 1 && !replaceProgram(pc, "CHAINPRG.EXE", "chain " + std::to_string(n - 1))) {
        // As the intro's quit path goes on when its launch fails.
        std::printf("not replaced\n");
        runCommand(pc, "mode 80");
        runCommand(pc, "echo.");
        std::printf("then=%s\n", inputLine(pc, "").c_str());
    }
}

// frames: shows frames for ever, reporting held keys and waiting characters.
void frames(Pc& pc) {
    installKeyboard(pc);
    for (int frame = 1;; ++frame) {
        clearLayer(pc, WORK_LAYER, static_cast<uint8_t>(frame));
        copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
        if (keyDown(pc, 77)) std::printf("frame %d right held\n", frame);
        if (frame == 3) removeKeyboard(pc);
        std::string key = inkey(pc);
        if (!key.empty()) std::printf("frame %d key %d\n", frame, static_cast<unsigned char>(key.back()));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto pc = createPc(PROGRAM_ENGINE, argc, argv);
    return runProgram(*pc, [&] {
        kitInit(*pc, 2, 0);
        std::string args = commandLineArguments(*pc);
        std::string mode = word(args, 0);
        if (mode == "chain") chain(*pc, std::stoi(word(args, 1)));
        else if (mode == "frames") frames(*pc);
        else if (mode == "command") runCommand(*pc, args.substr(8));
        else if (mode == "fail") throw BasicError("Overflow");
        else std::printf("unknown mode\n");
    });
}
