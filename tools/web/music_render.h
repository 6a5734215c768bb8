#pragma once
// The page has no synth of its own, so the build renders every MIDI file of a game folder
// with FluidSynth, set up as the resident music driver sets it up, into Ogg Vorbis that
// the browser decodes. The same song and soundfont always give the same bytes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct MusicRenderer;
struct MusicRendererDeleter {
    void operator()(MusicRenderer* renderer) const;
};
using MusicRendererPtr = std::unique_ptr<MusicRenderer, MusicRendererDeleter>;

// soundfont: a path, or empty for the system's General MIDI soundfont. Null, with the
// reason in error, when no soundfont loads.
MusicRendererPtr openMusicRenderer(const std::string& soundfont, std::string& error);

// The song as the driver plays it: from its start until it has ended and rung out, at most
// maxSeconds. Interleaved stereo floats at 44.1 kHz; empty when the bytes are no MIDI file
// FluidSynth plays (a song without a single tick included).
std::vector<float> renderSong(MusicRenderer& renderer, const std::string& midiBytes, double maxSeconds = 1800);

// Ogg Vorbis of interleaved stereo floats at 44.1 kHz, with a fixed stream serial.
std::string encodeOggVorbis(const std::vector<float>& interleaved);

// The name the page looks a rendered song up by: the MIDI file's CRC-32 in eight lower-case
// hex digits, a dash and its length in bytes, then ".ogg" ("0a1b2c3d-3668.ogg"). Found by
// content, so a copied or renamed song plays too.
std::string renderedSongName(const std::string& midiBytes);
uint32_t crc32Of(const std::string& bytes);

// The MIDI files of a game folder (names ending in .mid in any case), in name order.
std::vector<std::filesystem::path> midiFilesIn(const std::filesystem::path& gameDir);
