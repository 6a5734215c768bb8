// The kit's sound card: slots of decoded WAV sounds played on a few voices.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <optional>

#include "audio_state.h"
#include "blaster.h"
#include "platform/dos.h"
#include "platform/dos_path.h"
#include "platform/error.h"
#include "platform/kit.h"
#include "platform/pc_state.h"
#include "wav.h"

namespace {

constexpr int16_t STATUS_OK = 0;
constexpr int16_t STATUS_NO_CARD = 1;
constexpr int16_t STATUS_NO_SLOT = 2;
constexpr int16_t STATUS_NO_SOUND = 3;

}  // namespace

int16_t installSound(Pc& pc, int voices, int port, int irq, int dma) {
    if (!pc.audio) return STATUS_NO_CARD;
    if (port == -1 || irq == -1 || dma == -1) {
        std::optional<BlasterSettings> card = parseBlaster(environmentText(pc, "BLASTER"));
        if (!card) return STATUS_NO_CARD;
        if (port == -1) port = card->port;
        if (irq == -1) irq = card->irq;
        if (dma == -1) dma = card->dma;
    }
    // The card is emulated: any port, IRQ and DMA reach it.
    Audio& audio = *pc.audio;
    std::lock_guard guard(audio.effectsLock);
    audio.voiceCount = std::clamp(voices, 0, MAX_VOICES);
    for (int v = 1; v <= MAX_VOICES; ++v) audio.voices.at(v) = Voice{};
    audio.soundInstalled = audio.voiceCount > 0;
    return audio.soundInstalled ? STATUS_OK : STATUS_NO_CARD;
}

int16_t loadSound(Pc& pc, int slot, const std::string& dosName) {
    if (!pc.audio) return STATUS_NO_CARD;
    Audio& audio = *pc.audio;
    {
        std::lock_guard guard(audio.effectsLock);
        if (slot < 1 || slot > audio.slotCount) return STATUS_NO_SLOT;
        audio.slots.at(slot).reset();
    }
    // Read and decode outside the lock: the audio thread must never wait on a disk.
    // A sound that is there but cannot be played is named once, so its author knows why
    // the slot is silent; a missing one is the kit's plain status.
    std::optional<std::vector<int16_t>> decoded;
    std::string why;
    try {
        decoded = decodeWav(readDosFile(pc.gameFolder, dosName), &why);
    } catch (const BasicError& error) {
        if (std::string_view(error.what()) != ERR_FILE_NOT_FOUND) why = error.what();
    }
    if (!decoded) {
        if (!why.empty()) std::fprintf(stderr, "%s: not played: %s\n", dosName.c_str(), why.c_str());
        return STATUS_NO_SOUND;
    }
    auto samples = std::make_shared<const std::vector<int16_t>>(std::move(*decoded));
    std::lock_guard guard(audio.effectsLock);
    if (slot > audio.slotCount) return STATUS_NO_SLOT;
    audio.slots.at(slot) = std::move(samples);
    return STATUS_OK;
}

void playSound(Pc& pc, int slot, int voice, bool repeat) {
    if (!pc.audio) return;
    Audio& audio = *pc.audio;
    std::lock_guard guard(audio.effectsLock);
    if (!audio.soundInstalled || slot < 1 || slot > audio.slotCount || voice < 1 || voice > audio.voiceCount) return;
    Voice& target = audio.voices.at(voice);
    target.samples = audio.slots.at(slot);
    target.frame = 0;
    target.repeat = repeat;
}

void removeSound(Pc& pc) {
    if (!pc.audio) return;
    Audio& audio = *pc.audio;
    std::lock_guard guard(audio.effectsLock);
    for (int v = 1; v <= MAX_VOICES; ++v) audio.voices.at(v) = Voice{};
    audio.soundInstalled = false;
    audio.voiceCount = 0;
}
