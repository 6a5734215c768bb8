// The music synth through FluidSynth: one synth and player.
#include "platform/audio/music_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/audio/audio.h"

namespace {

constexpr int FLUID_BLOCK = 64;  // FluidSynth's own block of frames
// Music rendered at a go (93 ms): the synth's voices and samples are brought into the
// cache once for many of the device's pulls instead of once for each. A stop or a new
// song drops what was rendered ahead, so nothing is heard later than before.
constexpr int AHEAD_FRAMES = 64 * FLUID_BLOCK;

constexpr const char* DEFAULT_SOUNDFONTS[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

}  // namespace

struct MusicSynth {
    std::string soundfont;
    bool outputConsumed = true;
    SoundfontLoading loading = SoundfontLoading::WAIT;
    MusicQuality quality = defaultMusicQuality();
    bool synthTried = false;  // main program only
    std::thread loader;

    // Guards everything below: held for short player changes and one render, never
    // while the soundfont is read.
    std::mutex lock;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    std::string song;
    bool playing = false;
    bool loadingNow = false;       // the soundfont is being loaded on its own thread
    bool startWhenLoaded = false;  // a play came meanwhile
    // FluidSynth is asked for whole blocks only, so no stale part of a block is ever
    // left inside it; what the mixer did not take yet waits here, from aheadAt to aheadEnd.
    float aheadLeft[AHEAD_FRAMES] = {};
    float aheadRight[AHEAD_FRAMES] = {};
    int aheadAt = 0, aheadEnd = 0;
};

namespace {

void silenceFluidLog() {
    // Our one warning line replaces FluidSynth's own messages.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

bool loadSoundfont(fluid_synth_t* synth, const std::string& setting) {
    if (!setting.empty()) return fluid_synth_sfload(synth, setting.c_str(), 1) != FLUID_FAILED;
    for (const char* path : DEFAULT_SOUNDFONTS) {
        if (fluid_is_soundfont(path) && fluid_synth_sfload(synth, path, 1) != FLUID_FAILED) return true;
    }
    return false;
}

struct Built {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

// The synth with its soundfont, or nothing (having said why). Outside the lock: the
// soundfont takes a while.
Built buildSynth(const std::string& soundfont, MusicQuality quality) {
    silenceFluidLog();
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) return {};
    fluid_settings_setnum(settings, "synth.sample-rate", AUDIO_RATE);
    fluid_settings_setnum(settings, "synth.gain", 0.3);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.polyphony", quality.polyphony);
    // Dry: a stop is silent at once, every start sounds the same, and it costs less.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (synth == nullptr) {
        delete_fluid_settings(settings);
        return {};
    }
    if (!loadSoundfont(synth, soundfont)) {
        if (soundfont.empty()) {
            std::fprintf(stderr, "no General MIDI soundfont found: music is silent (set BRANNOCH_SOUNDFONT to a .sf2 file)\n");
        } else {
            std::fprintf(stderr, "soundfont \"%s\" (BRANNOCH_SOUNDFONT) cannot be loaded: music is silent\n",
                         soundfont.c_str());
        }
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return {};
    }
    return {settings, synth};
}

void beginSong(MusicSynth& music);

void install(MusicSynth& music, Built built) {
    std::lock_guard guard(music.lock);
    music.settings = built.settings;
    music.synth = built.synth;
    music.loadingNow = false;
    if (music.startWhenLoaded) beginSong(music);
    music.startWhenLoaded = false;
}

// Once, from the main program: the soundfont is loaded at once, or on its own thread.
void ensureSynth(MusicSynth& music) {
    if (music.synthTried || !music.outputConsumed) return;
    music.synthTried = true;
    if (music.loading == SoundfontLoading::WAIT) {
        install(music, buildSynth(music.soundfont, music.quality));
        return;
    }
    music.loadingNow = true;  // no other thread yet
    music.loader = std::thread([&music] { install(music, buildSynth(music.soundfont, music.quality)); });
}

void dropPlayer(MusicSynth& music) {
    if (music.player != nullptr) {
        fluid_player_stop(music.player);
        delete_fluid_player(music.player);
        music.player = nullptr;
    }
    if (music.synth != nullptr) {
        fluid_synth_all_sounds_off(music.synth, -1);
        // The voices end when the synth next renders: let that happen here, unheard.
        for (int i = 0; i < 2; ++i) {
            fluid_synth_write_float(music.synth, FLUID_BLOCK, music.aheadLeft, 0, 1, music.aheadRight, 0, 1);
        }
    }
    music.playing = false;
    music.aheadAt = music.aheadEnd = 0;
}

// Plays the loaded song from its beginning; with the lock held.
void beginSong(MusicSynth& music) {
    if (music.synth == nullptr || music.song.empty()) return;
    // Every start sounds the same: no reverb or chorus tail and no controller left
    // over from the last time.
    fluid_synth_system_reset(music.synth);
    fluid_synth_set_interp_method(music.synth, -1, music.quality.interpolation);  // the reset forgot it
    music.player = new_fluid_player(music.synth);
    if (music.player == nullptr) return;
    if (fluid_player_add_mem(music.player, music.song.data(), music.song.size()) != FLUID_OK ||
        fluid_player_play(music.player) != FLUID_OK) {
        dropPlayer(music);
        return;
    }
    music.playing = true;
}

}  // namespace

void MusicSynthDeleter::operator()(MusicSynth* music) const {
    if (music == nullptr) return;
    waitForSoundfont(*music);
    {
        std::lock_guard guard(music->lock);
        dropPlayer(*music);
    }
    if (music->synth != nullptr) delete_fluid_synth(music->synth);
    if (music->settings != nullptr) delete_fluid_settings(music->settings);
    delete music;
}

bool musicSynthPlays() { return true; }

MusicSynthPtr createMusicSynth(const std::string& soundfont, bool outputConsumed, SoundfontLoading loading) {
    MusicSynthPtr music(new MusicSynth);
    music->soundfont = soundfont;
    music->outputConsumed = outputConsumed;
    music->loading = loading;
    return music;
}

// Measured on the demo game's tunes: they never sound more than 64 voices at once (their
// renders at 64 and at 256 are the same), so 64 bounds what a denser tune can cost
// without changing theirs. Linear interpolation strays from the seventh order by -41 dB,
// out of hearing under the game, where the fourth order's -49 dB costs a fifth more of
// the synth's time in a window that wakes it 43 times a second with its caches cold.
MusicQuality defaultMusicQuality() { return {64, FLUID_INTERP_LINEAR}; }

void setMusicQuality(MusicSynth& music, MusicQuality quality) { music.quality = quality; }

void waitForSoundfont(MusicSynth& music) {
    if (music.loader.joinable()) music.loader.join();
}

void setMusicOutputConsumed(MusicSynth& music, bool consumed) { music.outputConsumed = consumed; }

void loadSong(MusicSynth& music, std::string_view, std::string midiBytes) {
    ensureSynth(music);
    std::lock_guard guard(music.lock);
    dropPlayer(music);
    music.startWhenLoaded = false;
    music.song = std::move(midiBytes);
}

void startSong(MusicSynth& music) {
    ensureSynth(music);
    std::lock_guard guard(music.lock);
    dropPlayer(music);
    // Still loading: the song starts from its beginning once the soundfont is there.
    music.startWhenLoaded = music.loadingNow;
    beginSong(music);
}

void stopSong(MusicSynth& music) {
    std::lock_guard guard(music.lock);
    music.startWhenLoaded = false;
    dropPlayer(music);
}

namespace {

// Renders up to AHEAD_FRAMES of music, block by block, stopping after the block in which
// a song that has ended rang out.
void renderAhead(MusicSynth& music) {
    music.aheadAt = music.aheadEnd = 0;
    while (music.playing && music.aheadEnd < AHEAD_FRAMES) {
        if (fluid_synth_write_float(music.synth, FLUID_BLOCK, music.aheadLeft + music.aheadEnd, 0, 1,
                                    music.aheadRight + music.aheadEnd, 0, 1) != FLUID_OK) {
            return;
        }
        music.aheadEnd += FLUID_BLOCK;
        // A song that has ended and rung out costs nothing more.
        if (music.player != nullptr && fluid_player_get_status(music.player) == FLUID_PLAYER_DONE &&
            fluid_synth_get_active_voice_count(music.synth) == 0) {
            music.playing = false;
        }
    }
}

}  // namespace

void mixMusic(MusicSynth& music, float* left, float* right, int frames) {
    std::lock_guard guard(music.lock);
    if (music.synth == nullptr) return;
    int done = 0;
    while (done < frames) {
        if (music.aheadAt == music.aheadEnd) {
            renderAhead(music);
            if (music.aheadEnd == 0) return;
        }
        const int n = std::min(frames - done, music.aheadEnd - music.aheadAt);
        for (int i = 0; i < n; ++i) {
            left[done + i] += music.aheadLeft[music.aheadAt + i];
            right[done + i] += music.aheadRight[music.aheadAt + i];
        }
        music.aheadAt += n;
        done += n;
    }
}
