// The resident music driver on interrupt 81h: load (BX 0500h, name at DX:AX), play
// (0501h) and stop (0502h). Each call returns at once; the synth plays in the mixer.
#include <string>

#include "audio_state.h"
#include "platform/dos_path.h"
#include "platform/error.h"
#include "platform/interrupts.h"
#include "platform/pc_state.h"

namespace {

constexpr uint16_t DRIVER_LOAD = 0x0500;
constexpr uint16_t DRIVER_PLAY = 0x0501;
constexpr uint16_t DRIVER_STOP = 0x0502;
// A DOS path is far shorter; a name without its NUL ends here.
constexpr int MAX_NAME = 260;

std::string readName(const Pc& pc, uint16_t segment, uint16_t offset) {
    std::string name;
    for (int i = 0; i < MAX_NAME; ++i) {
        uint8_t byte = peekByte(pc, segment, static_cast<uint16_t>(offset + i));
        if (byte == 0) break;
        name.push_back(static_cast<char>(byte));
    }
    return name;
}

std::string readSong(const Pc& pc, const std::string& dosName) {
    try {
        return readDosFile(pc.gameFolder, dosName);
    } catch (const BasicError&) {
        return {};
    }
}

void serveMusicCall(Pc& pc, Registers& registers) {
    if (!pc.audio || !pc.audio->music) return;
    MusicSynth& music = *pc.audio->music;
    switch (registers.bx) {
        case DRIVER_LOAD: {
            std::string name = readName(pc, registers.dx, registers.ax);
            loadSong(music, name, readSong(pc, name));
            break;
        }
        case DRIVER_PLAY:
            startSong(music);
            break;
        case DRIVER_STOP:
            stopSong(music);
            break;
        default:
            break;
    }
}

}  // namespace

void installMusicDriver(Pc& pc) { setInterruptVector(pc, MUSIC_INTERRUPT, serveMusicCall); }
