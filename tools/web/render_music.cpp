// render_music <game dir> <out dir>: every MIDI file of the game folder rendered to
// <out dir>/<crc32>-<length>.ogg for the web page's music driver. A song already rendered
// (the same name) is kept, so a rebuild renders only new songs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/web/music_render.h"

namespace {

bool readFile(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}

// Writes to a sibling file with ".part" appended, then renames it over the target. main takes an
// existing target as a finished song, so a half-written one under the final name would be kept by
// every later run.
bool writeAtomically(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temporary = path;
    // This appends to the whole name, so "a.ogg" becomes "a.ogg.part" in the same folder, and the
    // rename stays within one directory.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_music <game dir> <out dir>\n");
        return 2;
    }
    const std::filesystem::path gameDir = argv[1], outDir = argv[2];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    // This check decides, not the error from create_directories, so a folder that already exists
    // is accepted.
    if (!std::filesystem::is_directory(outDir, error)) {
        std::fprintf(stderr, "%s: not a folder\n", outDir.c_str());
        return 1;
    }
    // Opened at the first song that needs rendering and then reused; a run where every target
    // exists never needs a soundfont.
    MusicRendererPtr renderer;
    int failures = 0;
    for (const auto& song : midiFilesIn(gameDir)) {
        const std::string shown = std::filesystem::relative(song, gameDir, error).generic_string();
        std::string bytes;
        if (!readFile(song, bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", shown.c_str());
            ++failures;
            continue;
        }
        // The name comes from the bytes alone, so a renamed song keeps its target and identical
        // copies share one.
        const std::filesystem::path target = outDir / renderedSongName(bytes);
        if (!std::filesystem::exists(target, error)) {
            if (!renderer) {
                std::string why;
                const char* soundfont = std::getenv("BRANNOCH_SOUNDFONT");
                // getenv gives null for an unset variable, which must not reach a std::string.
                renderer = openMusicRenderer(soundfont ? soundfont : "", why);
                if (!renderer) {
                    std::fprintf(stderr, "%s\n", why.c_str());
                    return 1;
                }
            }
            std::vector<float> samples = renderSong(*renderer, bytes);
            if (samples.empty()) {
                std::fprintf(stderr, "%s: not a MIDI file FluidSynth plays\n", shown.c_str());
                // A bad song is counted and skipped, while a failed renderer or write ends the
                // run.
                ++failures;
                continue;
            }
            if (!writeAtomically(target, encodeOggVorbis(samples))) {
                std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
                return 1;
            }
        }
        // Printed for kept songs as well as new ones, so stdout maps each successful source path
        // to its file name.
        std::printf("%s %s\n", shown.c_str(), target.filename().c_str());
    }
    return failures ? 1 : 0;
}
