#include "tools/intro_check.h"

#include "tools/game_files.h"
#include "tools/image_file.h"
#include "tools/record_items.h"

namespace fs = std::filesystem;

namespace {

constexpr int FRAME_WORDS = 1029;
const char* SCRIPT = "Intro.Dat";
const char* FRAME_DIR = "pics-256\\new\\bin\\ani\\";

}  // namespace

std::vector<std::string> checkIntro(const fs::path& gameDir) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back(std::string(SCRIPT) + ": " + what); };
    if (!findFile(gameDir, "pics-256\\backdrop\\8.bin")) problems.push_back("pics-256\\backdrop\\8.bin is missing");
    auto script = findFile(gameDir, SCRIPT);
    if (!script) return {std::string(SCRIPT) + " is missing"};
    RecordItems r{readAll(*script), 0};
    bool sections[3] = {false, false, false};
    try {
        // The intro reads exactly three tags, each starting its section.
        for (int t = 0; t < 3; ++t) {
            std::string tag = nextText(r);
            if (tag == "[midi]") {
                sections[0] = true;
                std::string name = nextText(r);
                long seconds = nextNumber(r);
                if (!findFile(gameDir, musicFileName(name))) problem("music " + musicFileName(name) + " is missing");
                if (seconds < 0) problem("a negative repeat period");
            } else if (tag == "[text]") {
                sections[1] = true;
                long blocks = nextNumber(r), maxLines = nextNumber(r);
                nextNumber(r);
                for (long b = 1; b <= blocks && b <= 100; ++b) {
                    long f[10];
                    for (long& v : f) v = nextNumber(r);
                    if (f[4] < 1 || f[4] > 4) problem("text block " + std::to_string(b) + " has style " + std::to_string(f[4]));
                    if (f[9] > maxLines) problem("text block " + std::to_string(b) + " has more lines than the script's " + std::to_string(maxLines));
                    for (long l = 0; l < f[9] && l < 1000; ++l) nextText(r);
                }
            } else if (tag == "[bad]") {
                sections[2] = true;
                long files = nextNumber(r), lastSlot = nextNumber(r);
                std::vector<bool> loaded(static_cast<size_t>(std::max(0L, std::min(lastSlot, 10000L)) + 1), false);
                for (long i = 0; i < files && i < 1000; ++i) {
                    std::string name = nextText(r);
                    long slot = nextNumber(r);
                    auto file = findFile(gameDir, FRAME_DIR + name + ".");
                    if (!file) {
                        problem("frame file " + std::string(FRAME_DIR) + name + " is missing");
                        continue;
                    }
                    if (slot < 0 || slot > lastSlot) {
                        problem(name + " goes into slot " + std::to_string(slot) + ", outside the frame table");
                        continue;
                    }
                    auto frames = framesFromData(binaryImageData(readAll(*file)), FRAME_WORDS);
                    if (slot + static_cast<long>(frames.size()) - 1 > lastSlot)
                        problem(name + " holds " + std::to_string(frames.size()) + " frames, more than fit from slot " + std::to_string(slot));
                    for (size_t k = 0; k < frames.size() && slot + static_cast<long>(k) <= lastSlot; ++k)
                        loaded[static_cast<size_t>(slot) + k] = true;
                }
                long actors = nextNumber(r);
                for (long a = 1; a <= actors && a <= 1000; ++a) {
                    long f[11];
                    for (long& v : f) v = nextNumber(r);
                    if (f[2] < 1 || f[2] > 8) problem("actor " + std::to_string(a) + " has move type " + std::to_string(f[2]));
                    for (long s = f[3]; s <= f[3] + f[4]; ++s)
                        if (s < 0 || s >= static_cast<long>(loaded.size()) || !loaded[static_cast<size_t>(s)]) {
                            problem("actor " + std::to_string(a) + " shows frame slot " + std::to_string(s) + ", which holds no image");
                            break;
                        }
                }
            } else {
                problem("'" + tag + "' is none of [midi], [text] and [bad]");
            }
        }
    } catch (const std::exception& e) {
        problem(std::string("cannot be read to its end: ") + e.what());
    }
    const char* names[3] = {"[midi]", "[text]", "[bad]"};
    for (int s = 0; s < 3; ++s)
        if (!sections[s]) problem(std::string("has no ") + names[s] + " section");
    return problems;
}
