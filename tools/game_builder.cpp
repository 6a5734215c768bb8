#include "tools/game_builder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/backdrop_recipe.h"
#include "tools/image_file.h"
#include "tools/palette_source.h"
#include "tools/room_source.h"
#include "tools/sound_effect.h"
#include "tools/source_text.h"
#include "tools/sprite_grid.h"
#include "tools/tune.h"

namespace fs = std::filesystem;

namespace {

// The editor's catalogue reads text images from its own folders beside the game's
// binary ones, under the same names.
const char* EDIT_TILE_DIR = "lib\\gfx\\";
const char* EDIT_SPRITE_DIR = "lib\\sprites\\";
const char* INTRO_FRAME_DIR = "pics-256\\new\\bin\\ani\\";

std::vector<fs::path> sourcesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

struct Output {
    fs::path gameDir;
    std::vector<std::string> written;
    void write(const std::string& dosName, const std::string& bytes) {
        writeWholeFile(hostPathIn(gameDir, dosName), bytes);
        written.push_back(dosName);
    }
};

struct Catalogue {
    std::vector<std::string> back, blocks, coins, energy, backdrops;
    std::vector<std::pair<std::string, int>> baddies, music;
};

std::string catalogueText(const Catalogue& c) {
    std::string out;
    auto names = [&](const char* tag, const std::vector<std::string>& list) {
        out += quoted(tag) + "," + std::to_string(list.size());
        for (const auto& n : list) out += "," + quoted(n);
        out += "\r\n";
    };
    auto pairs = [&](const char* tag, const std::vector<std::pair<std::string, int>>& list) {
        out += quoted(tag) + "," + std::to_string(list.size());
        for (const auto& [n, v] : list) out += "," + quoted(n) + "," + std::to_string(v);
        out += "\r\n";
    };
    out += quoted("PATH") + "," + quoted(EDIT_TILE_DIR) + "," + quoted(EDIT_SPRITE_DIR) + "," + quoted("backdrop\\") + "," +
           quoted("music\\") + "\r\n";
    names("[back]", c.back);
    names("[blocks]", c.blocks);
    pairs("[bad]", c.baddies);
    names("[coins]", c.coins);
    names("[energy]", c.energy);
    pairs("[midi]", c.music);
    names("[backround]", c.backdrops);
    return out;
}

}  // namespace

fs::path hostPathIn(const fs::path& gameDir, const std::string& dosName) {
    fs::path p = gameDir;
    std::string part;
    for (char c : dosName) {
        if (c == '\\') {
            if (!part.empty()) p /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) p /= part;
    return p;
}

std::vector<std::string> buildGame(const fs::path& content, const fs::path& gameDir, const BuildOptions& options) {
    Output out{gameDir, {}};
    fs::create_directories(gameDir);
    fs::create_directories(gameDir / "temp");
    Catalogue catalogue;

    Palette palette = readPaletteSource(content / "palette.txt");
    out.write("newpal.dat", gamePaletteFile(palette));

    // Images.
    Legend legend = readLegendFile(content / "legend.txt");
    ArtSheets art;
    BaddieFrameCounts baddieFrames;
    for (const auto& file : sourcesIn(content / "images", ".grid")) {
        SpriteSheet sheet = readSpriteSheet(file, legend);
        int words = slotWordsOf(sheet.kind);
        auto binary = [&]() {
            try {
                return binaryFramesFile(sheet.frames, words);
            } catch (const std::exception& e) {
                throw SourceError(file.string() + ": " + e.what());
            }
        };
        auto text = [&](bool withCount) { return textImageFile(sheet.frames, textSlotWordsOf(sheet.kind), withCount); };
        switch (sheet.kind) {
            case ImageKind::BLOCK:
            case ImageKind::COIN:
            case ImageKind::ENERGY:
            case ImageKind::BACK: {
                if (sheet.frames.size() != 1) throw SourceError(file.string() + ": a tile sheet holds one frame");
                out.write("gfx\\" + sheet.name, binary());
                out.write(EDIT_TILE_DIR + sheet.name, text(false));
                auto& list = sheet.kind == ImageKind::BLOCK ? catalogue.blocks
                             : sheet.kind == ImageKind::COIN ? catalogue.coins
                             : sheet.kind == ImageKind::ENERGY ? catalogue.energy
                                                               : catalogue.back;
                list.push_back(sheet.name);
                break;
            }
            case ImageKind::BADDIE:
                out.write("sprites\\" + sheet.name, binary());
                out.write(INTRO_FRAME_DIR + sheet.name, binary());
                out.write(EDIT_SPRITE_DIR + sheet.name, text(true));
                catalogue.baddies.push_back({sheet.name, static_cast<int>(sheet.frames.size())});
                baddieFrames[sheet.name] = static_cast<int>(sheet.frames.size());
                break;
            case ImageKind::PLAYER:
                if (sheet.frames.size() != 12) throw SourceError(file.string() + ": the player has 12 frames");
                out.write("sprites\\char", binary());
                out.write(INTRO_FRAME_DIR + sheet.name, binary());
                break;
            case ImageKind::SHOT:
                if (sheet.frames.size() != 8) throw SourceError(file.string() + ": a shot has 8 frames");
                out.write("sprites\\shot", binary());
                break;
            case ImageKind::SPARKLE:
                if (sheet.frames.size() != 7) throw SourceError(file.string() + ": a sparkle has 7 frames");
                out.write("sprites\\shiny", binary());
                break;
            case ImageKind::ART:
                break;
        }
        art[sheet.name] = std::move(sheet);
    }

    // Backdrops.
    for (const auto& file : sourcesIn(content / "backdrops", ".recipe")) {
        Backdrop b = readBackdropRecipe(file, palette, art);
        out.write(b.dosName, binaryImageFile(b.picture.pixels));
        if (b.withPalette) {
            std::string pal = b.dosName.substr(0, b.dosName.size() - 4) + ".pal";
            out.write(pal, backdropPaletteFile(b.palette));
            catalogue.backdrops.push_back(file.stem().string());
        }
    }

    // Music: the repeat period of a tune is how long it plays, in whole seconds, plus one.
    std::map<std::string, int> periods;
    for (const auto& file : sourcesIn(content / "music", ".tune")) {
        Tune t = compileTune(readWholeFile(file), file);
        out.write("music\\" + file.stem().string() + ".MID", t.midi);
        int period = static_cast<int>(std::ceil(t.seconds)) + 1;
        periods[file.stem().string()] = period;
        catalogue.music.push_back({file.stem().string(), period});
    }

    for (const auto& file : sourcesIn(content / "sounds", ".sfx"))
        out.write(file.stem().string() + ".wav", wavFile(synthesiseEffect(readWholeFile(file), file)));

    // The level and its rooms.
    LevelData level = readLevelSource(content / "level.txt");
    out.write("level.dat", withDosLineEnds(levelFileText(level)));
    for (const auto& file : sourcesIn(content / "rooms", ".room")) {
        RoomData room = readRoomSource(file, baddieFrames);
        if (room.musicPeriod == MUSIC_PERIOD_AUTO) {
            auto it = periods.find(room.music);
            if (it == periods.end()) throw SourceError(file.string() + ": no tune '" + room.music + "' for an automatic repeat");
            room.musicPeriod = it->second;
        }
        out.write(level.roomDir + file.stem().string() + ".dat", roomFileText(room));
    }

    out.write("files.lib", catalogueText(catalogue));

    // Plain text files, with the line ends the record reader expects.
    std::vector<fs::path> texts;
    for (const auto& e : fs::directory_iterator(content / "text"))
        if (e.is_regular_file()) texts.push_back(e.path());
    std::sort(texts.begin(), texts.end());
    for (const auto& file : texts) {
        std::string name = file.filename().string();
        bool playerFile = name == "hiscore.dat" || name == "Config.Def" || name == "timer.dat";
        if (playerFile && !options.overwritePlayerFiles && fs::exists(hostPathIn(gameDir, name))) continue;
        out.write(name, withDosLineEnds(readWholeFile(file)));
    }
    return out.written;
}
