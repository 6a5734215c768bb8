/*
 * Builds a runnable game directory from the content sources, compiling one kind of source after
 * another and writing each result under its DOS name. The order matters: the palette and the image
 * sheets are read first because the backdrop recipes draw on them, and the rooms come after the
 * images and the music because they need the baddies' frame counts and the tunes' repeat periods.
 * The editor's catalogue fills up along the way and is written once no more names can come. A
 * source that breaks a rule throws and ends the build, leaving the files already written in place.
 */
#include "tools/game_builder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/dos_path.h"
#include "shared/catalogue_file.h"
#include "shared/images.h"
#include "shared/palettes.h"
#include "tools/backdrop_recipe.h"
#include "tools/converters.h"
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

// A missing folder counts as one without sources, so a game may lack a whole kind. Directory
// iteration comes in no set order; sorting makes the catalogue entries and the returned list come
// out the same on each build. The extension includes its point and is compared with case.
std::vector<fs::path> sourcesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every file goes into the game folder by its DOS name, the folders on the way made.
struct Output {
    GameFolder folder;
    std::vector<std::string> written;
    // Makes the parent folders from the outside in: for "lib\gfx\wall" first "lib", then
    // "lib\gfx". The name is recorded after the write, so one whose write threw is not listed.
    void write(const std::string& dosName, const std::string& bytes) {
        for (size_t at = dosName.find('\\'); at != std::string::npos; at = dosName.find('\\', at + 1))
            makeDosDirectory(folder, dosName.substr(0, at));
        writeDosFileAtomically(folder, dosName, bytes);
        written.push_back(dosName);
    }
};

// The number stays 0 for the kinds that need none; baddies pass their frame count and tunes their
// repeat period. A full list stops the build instead of dropping the name.
void addEntry(CatalogueList& list, const std::string& name, int number = 0) {
    if (!addCatalogueEntry(list, name, static_cast<int16_t>(number)))
        throw SourceError("the editor's catalogue holds at most " + std::to_string(CATALOGUE_ENTRIES) + " names a kind");
}

}  // namespace

std::vector<std::string> buildGame(const fs::path& content, const fs::path& gameDir, const BuildOptions& options) {
    fs::create_directories(gameDir);
    Output out{GameFolder{gameDir.string()}, {}};
    makeDosDirectory(out.folder, "temp");
    // Collects names through all the steps below, so it can be written only after the last
    // addEntry.
    Catalogue catalogue;
    catalogue.tileDir = EDIT_TILE_DIR;
    catalogue.spriteDir = EDIT_SPRITE_DIR;
    catalogue.backdropDir = "backdrop\\";
    catalogue.musicDir = "music\\";

    Palette palette = readPaletteSource(content / "palette.txt");
    out.write("newpal.dat", recordsOf([&](RecordFile& f) { writeGamePaletteFile(f, palette); }));

    // Images.
    Legend legend = readLegendFile(content / "legend.txt");
    ArtSheets art;
    // Frame count by baddie name, handed to readRoomSource further down; the image loop must have
    // finished by then.
    BaddieFrameCounts baddieFrames;
    for (const auto& file : sourcesIn(content / "images", ".grid")) {
        SpriteSheet sheet = readSpriteSheet(file, legend);
        int words = slotWordsOf(sheet.kind);
        // Packing waits until a case asks for it, so an ART sheet, which gets no file of its own,
        // is never packed into slots. An error from packing has the source file's name put in
        // front here.
        auto binary = [&]() {
            try {
                return binaryImageFile(framesInSlots(sheet.frames, words));
            } catch (const std::exception& e) {
                throw SourceError(file.string() + ": " + e.what());
            }
        };
        // The baddie form passes true for a leading frame count; tiles, being a single frame, pass
        // false.
        auto text = [&](bool withCount) { return textFramesFile(sheet.frames, textSlotWordsOf(sheet.kind), withCount); };
        switch (sheet.kind) {
            case ImageKind::BLOCK:
            case ImageKind::COIN:
            case ImageKind::ENERGY:
            case ImageKind::BACK: {
                if (sheet.frames.size() != 1) throw SourceError(file.string() + ": a tile sheet holds one frame");
                out.write("gfx\\" + sheet.name, binary());
                out.write(EDIT_TILE_DIR + sheet.name, text(false));
                // A reference, so addEntry extends the catalogue's own list and not a copy.
                auto& list = sheet.kind == ImageKind::BLOCK ? catalogue.blockNames
                             : sheet.kind == ImageKind::COIN ? catalogue.coinNames
                             : sheet.kind == ImageKind::ENERGY ? catalogue.energyNames
                                                               : catalogue.backNames;
                addEntry(list, sheet.name);
                break;
            }
            // One baddie sheet becomes three files: the game's binary, the same binary in the
            // intro's frame folder, and the editor's text form with its frame count.
            case ImageKind::BADDIE:
                out.write("sprites\\" + sheet.name, binary());
                out.write(INTRO_FRAME_DIR + sheet.name, binary());
                out.write(EDIT_SPRITE_DIR + sheet.name, text(true));
                addEntry(catalogue.baddieNames, sheet.name, static_cast<int>(sheet.frames.size()));
                baddieFrames[sheet.name] = static_cast<int>(sheet.frames.size());
                break;
            case ImageKind::PLAYER:
                if (sheet.frames.size() != 12) throw SourceError(file.string() + ": the player has 12 frames");
                // The game's copy has a fixed name, while the intro's copy keeps the name of the
                // sheet.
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
        // Every sheet is kept, whatever its kind, for the backdrop recipes to draw on. The move
        // has to come last, since binary and text refer to this same sheet.
        art[sheet.name] = std::move(sheet);
    }

    // Backdrops.
    for (const auto& file : sourcesIn(content / "backdrops", ".recipe")) {
        Backdrop b = readBackdropRecipe(file, palette, art);
        out.write(b.dosName, binaryImageFile(b.picture.pixels));
        if (b.withPalette) {
            // Swaps a point and three-letter extension, so "x.bin" gives "x.pal"; the recipe's DOS
            // name must end in that form.
            std::string pal = b.dosName.substr(0, b.dosName.size() - 4) + ".pal";
            out.write(pal, recordsOf([&](RecordFile& f) { writeBackdropPaletteFile(f, b.palette); }));
            // The editor is offered only backdrops that carry a palette, listed by the recipe's
            // file name and not by its DOS name.
            addEntry(catalogue.backdropNames, file.stem().string());
        }
    }

    // Music: the repeat period of a tune is how long it plays, in whole seconds, plus one.
    std::map<std::string, int> periods;
    for (const auto& file : sourcesIn(content / "music", ".tune")) {
        Tune t = compileTune(readWholeFile(file), file);
        out.write("music\\" + file.stem().string() + ".MID", t.midi);
        // A tune of 12.3 seconds gives 13 + 1 = 14, and one of exactly 12 seconds gives 13, so the
        // period is always longer than the tune.
        int period = static_cast<int>(std::ceil(t.seconds)) + 1;
        periods[file.stem().string()] = period;
        addEntry(catalogue.musicNames, file.stem().string(), period);
    }

    // Sounds land in the root of the game folder and have no catalogue entry.
    for (const auto& file : sourcesIn(content / "sounds", ".sfx"))
        out.write(file.stem().string() + ".wav", wavFile(synthesiseEffect(readWholeFile(file), file)));

    // The level and its rooms.
    LevelData level = readLevelSource(content / "level.txt");
    out.write("level.dat", levelFileText(level));
    for (const auto& file : sourcesIn(content / "rooms", ".room")) {
        RoomData room = readRoomSource(file, baddieFrames);
        // A room may leave its repeat to the tune. The name is looked up exactly as the tune's
        // file stem, case included, and an unknown one stops the build. A period given as a number
        // is kept as it is.
        if (room.musicPeriod == MUSIC_PERIOD_AUTO) {
            auto it = periods.find(room.music);
            if (it == periods.end()) throw SourceError(file.string() + ": no tune '" + room.music + "' for an automatic repeat");
            room.musicPeriod = it->second;
        }
        // The folder is joined as plain text, so roomDir has to bring its own closing backslash.
        out.write(level.roomDir + file.stem().string() + ".dat", roomFileText(room));
    }

    out.write("files.lib", recordsOf([&](RecordFile& f) { writeCatalogueFile(f, catalogue); }));

    // Plain text files, with the line ends the record reader expects.
    std::vector<fs::path> texts;
    // Unlike the source folders above, "text" has to exist: this iterator throws when it cannot
    // open the folder.
    for (const auto& e : fs::directory_iterator(content / "text"))
        if (e.is_regular_file()) texts.push_back(e.path());
    std::sort(texts.begin(), texts.end());
    for (const auto& file : texts) {
        std::string name = file.filename().string();
        bool playerFile = name == "hiscore.dat" || name == "Config.Def" || name == "timer.dat";
        // A kept player file is skipped before the write, so it is also absent from the returned
        // list.
        if (playerFile && !options.overwritePlayerFiles && dosFileExists(out.folder, name)) continue;
        out.write(name, withDosLineEnds(readWholeFile(file)));
    }
    return out.written;
}
