/*
 * Writes the small game folder that tests run the programs in, and reads back the screenshots and
 * traces those runs leave. Solid pictures are turned into words, fitted to a slot and written as
 * binary or text images. The PURE table joins the two halves: writeFixtureGame puts its colours
 * into the palette file, and colourOf gives the value the same entry has in a screenshot, so
 * Screenshot::count can look for an object by its palette entry.
 */
#include "e2e/game_helpers.h"

#include <sstream>

#include "platform/png/png_file.h"
#include "shared/level_file.h"
#include "shared/limits.h"
#include "shared/record_file.h"

namespace {

// The same colour on two scales: rgb runs to 0xFF a channel as in a screenshot, while r, g and b
// run to 63 as in newpal.dat. Change both together, or count no longer finds the colour.
struct PureColour {
    uint8_t entry;
    uint32_t rgb;
    int r, g, b;
};
constexpr PureColour PURE[] = {{RED, 0xFF0000, 63, 0, 0},      {GREEN, 0x00FF00, 0, 63, 0},
                               {BLUE, 0x0000FF, 0, 0, 63},     {YELLOW, 0xFFFF00, 63, 63, 0},
                               {MAGENTA, 0xFF00FF, 63, 0, 63}, {CYAN, 0x00FFFF, 0, 63, 63}};

template <class Write>
std::string records(Write write) {
    RecordFile file = recordFileInMemory();
    write(file);
    return file.data;
}

}  // namespace

Picture solidPicture(int w, int h, uint8_t colour) {
    return Picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), colour)};
}

std::string binaryImage(const std::vector<Picture>& frames, int slotWords) {
    std::vector<uint16_t> words;
    for (const Picture& f : frames) {
        std::vector<uint16_t> frame = spriteImageWords(f);
        // This pads a short frame with zeros but also cuts a long one silently, so slotWords must
        // be at least the number of words spriteImageWords returns.
        frame.resize(static_cast<size_t>(slotWords), 0);
        words.insert(words.end(), frame.begin(), frame.end());
    }
    return binaryImageFile(wordBytes(words));
}

std::string textImage(const std::vector<Picture>& frames, int slotWords, bool withFrameCount) {
    std::string text = withFrameCount ? std::to_string(frames.size()) + ",0\r\n" : "";
    for (const Picture& f : frames) {
        std::vector<uint16_t> frame = spriteImageWords(f);
        frame.resize(static_cast<size_t>(slotWords), 0);
        text += textImageFile(frame);
    }
    return text;
}

void writeFixtureGame(const TempDir& test, const FixtureLevel& level) {
    struct In {
        const TempDir& test;
        std::string folder;
        void write(const std::string& name, const std::string& bytes) const {
            test.write(folder.empty() ? name : folder + "/" + name, bytes);
        }
    } dir{test, level.folder};
    // Entries run from 255 down to 82, which makes 174 records, and only their order says which
    // entry each one is. The grey is entry % 32, so the player, shot and sparkle frames in entries
    // 100 to 102 get 4, 5 and 6 and are not counted as a pure colour.
    dir.write("newpal.dat", records([](RecordFile& f) {
        for (int entry = 255; entry >= 82; --entry) {
            int16_t r = static_cast<int16_t>(entry % 32), g = r, b = r;
            for (const PureColour& c : PURE)
                if (c.entry == entry) r = static_cast<int16_t>(c.r), g = static_cast<int16_t>(c.g), b = static_cast<int16_t>(c.b);
            writeRecord(f, {Integer{r}, Integer{g}, Integer{b}});
        }
    }));
    dir.write("timer.dat", "0\r\n");
    dir.write("Config.Def", "0,0,0\r\n");
    dir.write("temp/.keep", "");
    // The last character is dropped as the separator, so "sprites\" gives "sprites/char";
    // spriteDir must therefore end in one.
    dir.write(level.spriteDir.substr(0, level.spriteDir.size() - 1) + "/char",
              binaryImage(std::vector<Picture>(PLAYER_FRAMES, solidPicture(16, 26, 100)), SLOT_WORDS_SPRITE));
    dir.write(level.spriteDir.substr(0, level.spriteDir.size() - 1) + "/shot",
              binaryImage(std::vector<Picture>(SHOT_FRAMES, solidPicture(6, 2, 101)), SLOT_WORDS_SMALL));
    dir.write(level.spriteDir.substr(0, level.spriteDir.size() - 1) + "/shiny",
              binaryImage(std::vector<Picture>(SPARKLE_FRAMES, solidPicture(4, 4, 102)), SLOT_WORDS_SMALL));
    LevelFile file;
    file.levelText = "fixture";
    file.info = LevelInfo{1, static_cast<int16_t>(level.columns), static_cast<int16_t>(level.startX),
                          static_cast<int16_t>(level.startY), static_cast<int16_t>(level.energy), 1, 1,
                          level.tileDir, level.spriteDir, "music\\", "backdrop\\", level.roomDir, level.firstRoom};
    file.map.assign(static_cast<size_t>(level.columns), 1);
    dir.write("level.dat", records([&](RecordFile& f) { writeLevelFile(f, file); }));
}

void writeEditorPictures(const TempDir& dir, bool withBackdropAndMusic) {
    const std::string extras = withBackdropAndMusic ? "\"[midi]\",1,\"tune\",30\r\n\"[backround]\",1,\"sky\"\r\n"
                                                    : "\"[midi]\",0\r\n\"[backround]\",0\r\n";
    dir.write("files.lib",
              "\"PATH\",\"gfx\\\",\"spr\\\",\"backdrop\\\",\"music\\\"\r\n\"[back]\",1,\"bush\"\r\n"
              "\"[blocks]\",1,\"stone\"\r\n\"[bad]\",1,\"bat\",2\r\n\"[coins]\",1,\"coin\"\r\n"
              "\"[energy]\",1,\"heart\"\r\n" + extras);
    struct Kind {
        const char* name;
        Picture picture;
        int words;
    };
    const Kind kinds[] = {{"stone", solidPicture(20, 20, RED), SLOT_WORDS_TILE},
                          {"bush", solidPicture(40, 40, MAGENTA), SLOT_WORDS_BACK},
                          {"coin", solidPicture(10, 10, GREEN), SLOT_WORDS_SMALL},
                          {"heart", solidPicture(20, 20, BLUE), SLOT_WORDS_TILE}};
    for (const Kind& k : kinds) {
        dir.write(std::string("gfx/") + k.name, textImage({k.picture}, k.words));
        // The game's copies go into the default tileDir of FixtureLevel; a level with another
        // tileDir would not find them there.
        dir.write(std::string("tiles/") + k.name, binaryImage({k.picture}, k.words));
    }
    const std::vector<Picture> bat(2, solidPicture(20, 12, YELLOW));
    // Only the editor's text file opens with the frame count, here "2,0"; the binary one holds
    // just the two slots.
    dir.write("spr/bat", textImage(bat, SLOT_WORDS_SPRITE, true));
    dir.write("sprites/bat", binaryImage(bat, SLOT_WORDS_SPRITE));
    if (withBackdropAndMusic) {
        // The last two bytes are the length, low byte first: 0xFA00 is 64000.
        const std::string header = {char(0xFD), 0, 0, 0, 0, char(0x00), char(0xFA)};
        dir.write("backdrop/sky.bin", header + std::string(PICTURE_BYTES, char(CYAN)));
        std::string palette;
        for (int entry = 0; entry <= 82; ++entry) palette += "-1\r\n";
        dir.write("backdrop/sky.pal", palette);
    }
}

// The part of a box outside the picture is skipped, so a box over the edge counts less than w * h
// even when the colour is right.
int Screenshot::count(int x, int y, int w, int h, uint8_t entry) const {
    const uint32_t want = colourOf(entry);
    int n = 0;
    for (int row = y; row < y + h && row < height; ++row)
        for (int col = x; col < x + w && col < width; ++col)
            if (row >= 0 && col >= 0 && at(col, row) == want) ++n;
    return n;
}

Screenshot readScreenshot(const std::string& path) {
    Screenshot shot;
    std::vector<uint8_t> rgba;
    // A failed read gives a Screenshot without pixels instead of stopping the test.
    if (!readPngAsRgba(path, rgba, shot.width, shot.height)) return shot;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        shot.pixels.push_back(static_cast<uint32_t>(rgba[i]) << 16 | static_cast<uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
    return shot;
}

uint32_t colourOf(uint8_t entry) {
    for (const PureColour& c : PURE)
        if (c.entry == entry) return c.rgb;
    // Pixels are packed from three bytes, so their top byte is 0 and none equals this value: an
    // entry outside PURE counts 0.
    return 0xFFFFFFFF;
}

std::vector<std::string> traceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string traceField(const std::string& line, const std::string& name) {
    const std::string key = " " + name + "=";
    // The space put before the line lets its first field match, and the one in the key keeps "x"
    // from matching the end of a longer name.
    size_t at = (" " + line).find(key);
    if (at == std::string::npos) return "";
    // The position is one too far for the unshifted line, hence the - 1: in "frame=1 room=1,1" the
    // key " room=" is found at 8, and 8 + 5 = 13 is where "1,1" begins. With no space after the
    // last field, the length reaches to the end of the line.
    at += key.size() - 1;
    return line.substr(at, line.find(' ', at) - at);
}
