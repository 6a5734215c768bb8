/*
 * Renders MIDI songs to samples with FluidSynth and packs them as Ogg Vorbis. openMusicRenderer
 * makes the settings once and proves that a soundfont loads; renderSong then builds a new synth
 * from them for each song and pulls blocks until the song has rung out or the time limit is
 * reached. encodeOggVorbis takes those samples, while the remaining functions find the MIDI files
 * and name the results by content. The synth lives in the shared MusicRenderer and is replaced per
 * song, so one renderer can serve only one song at a time.
 */
#include "tools/web/music_render.h"

#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace {

constexpr int RATE = 44100;
// Frames per synth call. The song's end and the time limit are tested once a block, so a rendering
// is a multiple of 64 frames and may pass the limit by up to 63.
constexpr int BLOCK = 64;
// Fixed, so that the same samples always give the same file.
constexpr int STREAM_SERIAL = 0x42524E43;
constexpr float VORBIS_QUALITY = 0.2f;  // about 96 kbit/s: clean enough for synth music, and small

constexpr const char* DEFAULT_SOUNDFONTS[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// A path that was given is the only one tried: if it fails, the defaults are not used and the
// caller can name it in its error. With an empty setting, the first default that loads wins.
bool loadSoundfont(fluid_synth_t* synth, const std::string& setting) {
    if (!setting.empty()) return fluid_synth_sfload(synth, setting.c_str(), 1) != FLUID_FAILED;
    for (const char* path : DEFAULT_SOUNDFONTS)
        if (fluid_is_soundfont(path) && fluid_synth_sfload(synth, path, 1) != FLUID_FAILED) return true;
    return false;
}

// The page points into memory the Ogg stream owns and reuses, so its bytes are copied out before
// the next call on the stream.
void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

// Owns both FluidSynth objects through plain pointers, which MusicRendererDeleter frees.
struct MusicRenderer {
    std::string soundfont;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

namespace {

// A synth renders a song a little differently after another one, so every song gets a
// fresh one: the same song always gives the same bytes, whatever came before it.
bool freshSynth(MusicRenderer& renderer) {
    // No player may still be attached to the old synth; renderSong deletes its player before it
    // returns. The soundfont is loaded again because it belongs to the synth.
    if (renderer.synth) delete_fluid_synth(renderer.synth);
    renderer.synth = new_fluid_synth(renderer.settings);
    return renderer.synth && loadSoundfont(renderer.synth, renderer.soundfont);
}

}  // namespace

void MusicRendererDeleter::operator()(MusicRenderer* renderer) const {
    if (!renderer) return;
    // The synth goes before the settings it was made from. Either may be null when opening failed
    // halfway.
    if (renderer->synth) delete_fluid_synth(renderer->synth);
    if (renderer->settings) delete_fluid_settings(renderer->settings);
    delete renderer;
}

MusicRendererPtr openMusicRenderer(const std::string& soundfont, std::string& error) {
    // Null functions silence FluidSynth at these levels. The setting is global, so it holds for
    // the whole process.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    MusicRendererPtr renderer(new MusicRenderer);
    renderer->settings = new_fluid_settings();
    if (!renderer->settings) {
        error = "FluidSynth cannot start";
        return nullptr;
    }
    // What the resident driver sets, so the page sounds as the desktop does.
    fluid_settings_setnum(renderer->settings, "synth.sample-rate", RATE);
    fluid_settings_setnum(renderer->settings, "synth.gain", 0.3);
    // Time follows the samples rendered, not the clock, so a song keeps its tempo however fast the
    // loop below runs.
    fluid_settings_setstr(renderer->settings, "player.timing-source", "sample");
    fluid_settings_setint(renderer->settings, "synth.lock-memory", 0);
    fluid_settings_setint(renderer->settings, "synth.reverb.active", 0);
    fluid_settings_setint(renderer->settings, "synth.chorus.active", 0);
    renderer->soundfont = soundfont;
    // This synth only proves that the soundfont loads; renderSong replaces it before the first
    // song.
    if (!freshSynth(*renderer)) {
        error = soundfont.empty() ? "no General MIDI soundfont found (set BRANNOCH_SOUNDFONT to a .sf2 file)"
                                  : "soundfont \"" + soundfont + "\" cannot be loaded";
        return nullptr;
    }
    return renderer;
}

std::vector<float> renderSong(MusicRenderer& renderer, const std::string& midiBytes, double maxSeconds) {
    std::vector<float> out;
    // Turns away other data before the cost of a new synth and soundfont.
    if (midiBytes.size() < 4 || midiBytes.compare(0, 4, "MThd") != 0) return out;
    if (!freshSynth(renderer)) return out;
    fluid_player_t* player = new_fluid_player(renderer.synth);
    if (!player) return out;
    if (fluid_player_add_mem(player, midiBytes.data(), midiBytes.size()) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return out;
    }
    std::array<float, BLOCK> left{}, right{};
    // A negative limit becomes 0 and renders nothing; 1800 seconds are 79380000 frames.
    const size_t maxFrames = static_cast<size_t>(std::max(0.0, maxSeconds) * RATE);
    size_t frames = 0;
    while (frames < maxFrames) {
        if (fluid_synth_write_float(renderer.synth, BLOCK, left.data(), 0, 1, right.data(), 0, 1) != FLUID_OK) break;
        for (int i = 0; i < BLOCK; ++i) {
            out.push_back(left[static_cast<size_t>(i)]);
            out.push_back(right[static_cast<size_t>(i)]);
        }
        frames += BLOCK;
        // The driver stops at the same point: the song has ended and its last notes rung out.
        if (fluid_player_get_status(player) == FLUID_PLAYER_DONE &&
            fluid_synth_get_active_voice_count(renderer.synth) == 0)
            break;
    }
    // A file FluidSynth cannot read plays as an empty song: it has no ticks.
    const bool unreadable = fluid_player_get_total_ticks(player) <= 0;
    fluid_player_stop(player);
    delete_fluid_player(player);
    if (unreadable) out.clear();
    return out;
}

std::string encodeOggVorbis(const std::vector<float>& interleaved) {
    vorbis_info info;
    vorbis_info_init(&info);
    std::string out;
    if (vorbis_encode_init_vbr(&info, 2, RATE, VORBIS_QUALITY) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    // The set-up order matters: the dsp state is built from info, and the block from the dsp
    // state.
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, STREAM_SERIAL);

    ogg_packet header, commentPacket, codebook;
    // A Vorbis stream opens with these three packets in this order. The flush below ends their
    // page, so that audio starts on a fresh one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    // Two floats make a frame; an odd one at the end is dropped.
    const size_t frames = interleaved.size() / 2;
    constexpr size_t CHUNK = 4096;
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        // at never passes frames, so the subtraction cannot wrap. 10000 frames go in as 4096,
        // 4096, 1808 and then 0, which marks the end.
        size_t n = std::min(CHUNK, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            // The encoder's own buffer, one array per channel; vorbis_analysis_wrote then tells it
            // how many frames were filled.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buffer[0][i] = interleaved[(at + i) * 2];
                buffer[1][i] = interleaved[(at + i) * 2 + 1];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // A chunk may complete no block or several, as the encoder holds samples back until it has
        // enough.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here, because the bitrate calls below hand them out.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Gives out only pages that are ready; what is left waits for the flush after the
                // loop.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    // Taken down in reverse order of set-up, since the dsp state still refers to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // One bit at a time, lowest first. The subtraction gives all ones when the low bit is set
        // and zero otherwise, so the polynomial is applied only when needed. "123456789" gives
        // cbf43926, and no bytes give 0.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string renderedSongName(const std::string& midiBytes) {
    char name[64];
    std::snprintf(name, sizeof name, "%08x-%zu.ogg", crc32Of(midiBytes), midiBytes.size());
    return name;
}

std::vector<std::filesystem::path> midiFilesIn(const std::filesystem::path& gameDir) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // The error-code forms do not throw on file system errors: a folder that cannot be opened
    // gives an empty list, and an error on moving forward ends the walk with what was found so
    // far.
    for (auto it = std::filesystem::recursive_directory_iterator(gameDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".mid") found.push_back(it->path());
    }
    // Directory order is unspecified, so sorting keeps the list the same from run to run.
    std::sort(found.begin(), found.end());
    return found;
}
