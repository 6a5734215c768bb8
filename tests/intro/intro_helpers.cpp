#include "intro/intro_helpers.h"

#include <cstdlib>

#include "platform/interrupts.h"

PcPtr makeHeadlessPc() {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    setenv("BRANNOCH_SEED", "7", 1);
    char name[] = "QVintro";
    char* argv[] = {name, nullptr};
    return createPc(PROGRAM_INTRO, 1, argv);
}

void recordMusicCalls(Pc& pc, std::shared_ptr<std::vector<int>> calls) {
    setInterruptVector(pc, MUSIC_INTERRUPT, [calls](Pc&, Registers& r) { calls->push_back(r.bx); });
}

RecordFile scriptFile(const std::vector<std::string>& lines) {
    RecordFile file;
    file.dosName = "Intro.Dat";
    file.mode = RecordMode::READ;
    file.open = true;
    for (const std::string& l : lines) file.data += l + "\r\n";
    return file;
}
