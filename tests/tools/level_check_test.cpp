// The level checker: the demo level is sound, and each rule catches its fault in a
// two-room fixture.
#include <gtest/gtest.h>

#include <functional>

#include "shared/images.h"
#include "tools/level_check.h"
#include "shared/limits.h"
#include "tools_helpers.h"

namespace {

// Builds a level of two rooms in a temporary directory and checks what the level checker says of
// it. Fixture keeps the file contents as strings and switches, a case changes some of them, and
// writeTo then puts the result on disk. problemsOf joins the problems into one string, while the
// shot test calls reviewLevel to see problems and warnings apart. The unspoiled fixture has to
// stay free of problems, or a fault found in a changed one would prove little.
Picture solid(int w, int h) { return {w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 90)}; }

struct Fixture {
    // The map size is height first: 1,2 is one row of two rooms. Then come the start at 40,167
    // with energy 100, the start room 1,1, the directories, the first room's file and the map row.
    std::string level = "\"t\"\r\n1,2\r\n40,167,100,0\r\n1,1\r\n\"gfx\\\",\"\",\"sprites\\\"\r\n"
                        "\"music\\\",\"backdrop\\\",\"rooms\\\"\r\n\"room0101.dat\"\r\n1,1\r\n";
    // The two rooms side by side, joined by a door at ground level.
    std::string blocksLeft = "\"[blocks]\",1,\"b\",1,2,100,100,1,120,100,1\r\n";
    // The opening 120..168 on the right has to match the left opening of the other room, so a
    // change to one string needs the same change in the other.
    std::string edgesLeft = "\"[edges]\",\"left\",0,\"right\",1,120,168,\"up\",0,\"down\",0\r\n";
    // Goes last in the left room's file, so a case can add a section without touching the others.
    std::string extraLeft;
    std::string blocksRight = "\"[blocks]\",1,\"b\",1,1,200,60,1\r\n";
    std::string edgesRight = "\"[edges]\",\"left\",1,120,168,\"right\",0,\"up\",0,\"down\",0\r\n";
    bool rightRoom = true;
    // The player's, shot and shiny pictures, which none of the fixture's texts name.
    bool fixedImages = true;
    int blockSize = 10;
    std::vector<std::pair<std::string, std::string>> files;  // more files, by host name
    // After the image load and the count come x, y, move type, value, killable, a zero, first
    // frame and frame span, four numbers bounding the movement, then type, delay and speed. Frames
    // 1 and span 1 mean slots 1 to 2, the two bat pictures.
    std::string badLeft = "\"[bad]\",1,\"bat\",1,1,50,50,8,5,-1,0,1,1,0,0,300,0,0,4,1\r\n";

    void writeTo(const TempDir& dir) const {
        dir.write("level.dat", level);
        if (fixedImages) {
            dir.write("sprites/char", binaryFramesFile(std::vector<Picture>(12, solid(16, 26)), 1029));
            dir.write("sprites/shot", binaryFramesFile(std::vector<Picture>(8, solid(10, 6)), 105));
            dir.write("sprites/shiny", binaryFramesFile(std::vector<Picture>(7, solid(10, 10)), 105));
        }
        dir.write("sprites/bat", binaryFramesFile(std::vector<Picture>(2, solid(20, 12)), 1029));
        // Written by hand, since the builder's writer refuses an image too large for its slot.
        std::vector<uint8_t> block;
        // Each word goes out low byte first. A 10x10 block takes 2 + 50 = 52 words and fits the
        // slot of 405; a 30x30 one takes 2 + 450 = 452 and does not.
        for (uint16_t w : spriteImageWords(solid(blockSize, blockSize))) {
            block.push_back(static_cast<uint8_t>(w & 0xFF));
            block.push_back(static_cast<uint8_t>(w >> 8));
        }
        dir.write("gfx/b", binaryImageFile(block));
        dir.write("rooms/room0101.dat", blocksLeft + badLeft + edgesLeft + extraLeft);
        if (rightRoom) dir.write("rooms/room0201.dat", blocksRight + edgesRight);
        for (const auto& [name, bytes] : files) dir.write(name, bytes);
    }
};

std::string problemsOf(const Fixture& f) {
    TempDir dir;
    f.writeTo(dir);
    std::string all;
    for (const auto& p : checkLevel(dir.path)) all += p + "\n";
    return all;
}

}  // namespace

TEST(LevelCheck, TheDemoLevelIsSound) {
    TempDir dir;
    buildDemoInto(dir.path);
    auto problems = checkLevel(dir.path);
    for (const auto& p : problems) ADD_FAILURE() << p;
}

// The baseline for the fault cases: any problem here would also turn up in them and could hide
// what they test.
TEST(LevelCheck, TheFixtureIsSound) { EXPECT_EQ(problemsOf(Fixture{}), ""); }

// Baddies that give, or stay clear of where the player comes in, may wait near a door.
TEST(LevelCheck, HarmlessBaddiesNearADoorAreNoFault) {
    // The fourth number is the value: -5 gives and 0 costs nothing, so those two may stand at the
    // door. The other two have value 5 and are harmless by position alone: one keeps to x 34 and
    // beyond, the other is 12 high at y 60 and ends at 72, above the opening's top at 120.
    const char* baddies[] = {
        "20,150,5,-5,0,0,1,1,0,0,0,0,0,4,1",     // a gift
        "20,150,5,0,0,0,1,1,0,0,0,0,0,4,1",      // a harmless walker
        "100,150,8,5,-1,0,1,1,34,0,200,0,0,4,1",  // paces just out of touch of the spot at x 4
        "20,60,8,5,-1,0,1,1,0,0,200,0,0,4,1",     // flies above the door
    };
    for (const char* b : baddies) {
        Fixture f;
        // The right room has no baddies of its own, so the added section loads bat into slot 1
        // itself.
        f.blocksRight += std::string("\"[bad]\",1,\"bat\",1,1,") + b + "\r\n";
        EXPECT_EQ(problemsOf(f), "") << b;
    }
}

TEST(LevelCheck, EachRuleFindsItsFault) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> spoil;
        const char* expected;
    };
    // Each change starts from the sound fixture, and the expected text is part of a message. The
    // numbers in those texts are written out, so a new value for a limit such as MAX_BADDIES means
    // new texts here too.
    const Case cases[] = {
        {"a room of the map has no file", [](Fixture& f) { f.rightRoom = false; }, "room0201.dat: the room file is missing"},
        {"an opening has no way back",
         [](Fixture& f) { f.edgesRight = "\"[edges]\",\"left\",0,\"right\",0,\"up\",0,\"down\",0\r\n"; },
         "has no opening back"},
        {"the way back misses the opening",
         [](Fixture& f) { f.edgesRight = "\"[edges]\",\"left\",1,10,60,\"right\",0,\"up\",0,\"down\",0\r\n"; },
         "has no opening back"},
        {"an opening leads off the map",
         [](Fixture& f) { f.edgesLeft = "\"[edges]\",\"left\",0,\"right\",1,120,168,\"up\",1,100,140,\"down\",0\r\n"; },
         "up opening 100..140 leads to no room"},
        {"too many baddies",
         [](Fixture& f) {
             f.badLeft = "\"[bad]\",1,\"bat\",1," + std::to_string(MAX_BADDIES + 1) + "\r\n";
             // Running up to and including the limit gives 51 lines, the number the header
             // announces. With fewer lines the file would be short, which is a different fault.
             for (int i = 0; i <= MAX_BADDIES; ++i) f.badLeft += "50,50,8,5,-1,0,1,1,0,0,300,0,0,4,1\r\n";
         },
         "51 baddies, more than the game's 50"},
        {"too many back items",
         [](Fixture& f) {
             f.extraLeft = "\"[back]\",1,\"b\",1," + std::to_string(MAX_BACK_ITEMS + 1) + "\r\n";
             for (int i = 0; i <= MAX_BACK_ITEMS; ++i) f.extraLeft += "10,10,1\r\n";
         },
         "21 back items, more than the game's 20"},
        {"a room without blocks", [](Fixture& f) { f.blocksRight = ""; },
         "room0201.dat: has no [blocks] section, so the blocks of the room before stand unseen"},
        {"too many openings on an edge",
         [](Fixture& f) {
             // Six pairs follow the count, 120,168 and then 1,2 to 9,10, so the section is
             // complete and the number of openings is what is wrong.
             f.edgesLeft = "\"[edges]\",\"left\",0,\"right\",6,120,168,1,2,3,4,5,6,7,8,9,10,\"up\",0,\"down\",0\r\n";
         },
         "6 openings on the right edge"},
        {"a block image too large for its slot", [](Fixture& f) { f.blockSize = 30; }, "(30x30) does not fit a slot of 405 words"},
        {"the start is inside a block", [](Fixture& f) { f.blocksLeft = "\"[blocks]\",1,\"b\",1,1,45,180,1\r\n"; },
         "the start position 40,167 is inside a block"},
        {"a crossing lands inside a block", [](Fixture& f) { f.blocksRight = "\"[blocks]\",1,\"b\",1,1,10,150,1\r\n"; },
         "puts the player inside a block of rooms\\room0201.dat at 4,"},
        {"the first room is not named by its place",
         [](Fixture& f) { f.level.replace(f.level.find("room0101.dat"), 12, "start.dat"); },
         "not named by its map position"},
        {"an object shows an image slot nothing was loaded into",
         [](Fixture& f) { f.blocksLeft = "\"[blocks]\",1,\"b\",1,1,100,100,3\r\n"; }, "image slot 3, which holds no image"},
        {"a baddie's frames run past its pictures",
         [](Fixture& f) { f.badLeft = "\"[bad]\",1,\"bat\",1,1,50,50,8,5,-1,0,1,2,0,0,300,0,0,4,1\r\n"; },
         "shows frame slot 3, which holds no image"},
        {"a baddie with an unknown way of moving",
         [](Fixture& f) { f.badLeft = "\"[bad]\",1,\"bat\",1,1,50,50,9,5,-1,0,1,1,0,0,300,0,0,4,1\r\n"; }, "move type 9"},
        {"the player's pictures are missing", [](Fixture& f) { f.fixedImages = false; }, "image sprites\\char. is missing"},
        {"a room's music is missing", [](Fixture& f) { f.extraLeft = "\"[midi]\",\"nosuch\",10\r\n"; },
         "music music\\nosuch.MID is missing"},
        {"a room's backdrop is only half there",
         [](Fixture& f) {
             f.extraLeft = "\"[backround]\",\"sky\"\r\n";
             // 64000 bytes are a full 320x200 screen, so the picture is sound and the palette
             // alone is absent.
             f.files.push_back({"backdrop/sky.bin", binaryImageFile(std::vector<uint8_t>(64000, 1))});
         },
         "palette backdrop\\sky.pal is missing"},
        {"a backdrop palette with a colour out of range",
         [](Fixture& f) {
             f.extraLeft = "\"[backround]\",\"sky\"\r\n";
             f.files.push_back({"backdrop/sky.bin", binaryImageFile(std::vector<uint8_t>(64000, 1))});
             // 64 is the first value past the six-bit range 0..63.
             f.files.push_back({"backdrop/sky.pal", "64\r\n"});
         },
         "sky.pal entry 0 is not a colour"},
        {"a backdrop that is not a full screen",
         [](Fixture& f) {
             f.extraLeft = "\"[backround]\",\"sky\"\r\n";
             // A tenth of a screen. The palette is absent as well, which does no harm because the
             // test looks for its own message among all of them.
             f.files.push_back({"backdrop/sky.bin", binaryImageFile(std::vector<uint8_t>(6400, 1))});
         },
         "sky.bin is not a full screen"},
        {"a room file ends inside a section", [](Fixture& f) { f.extraLeft = "\"[coins]\",0,3,1,1\r\n"; },
         "cannot be read to its end"},
        {"a crossing lands on the way of a baddie",
         [](Fixture& f) { f.blocksRight += "\"[bad]\",1,\"bat\",1,1,20,140,7,5,-1,0,1,1,0,100,0,170,0,4,1\r\n"; },
         "right opening 120..168 puts the player on the way of baddie 1 of rooms\\room0201.dat at 4,"},
        {"a crossing lands beside a guard",
         [](Fixture& f) { f.blocksRight += "\"[bad]\",1,\"bat\",1,1,30,167,5,0,0,0,1,1,0,0,0,0,2,4,1\r\n"; },
         "puts the player on the way of baddie 1"},
        {"a coin under a ledge too low to crawl under",
         [](Fixture& f) {
             // Six blocks of 10 make a ledge over x 180..240 and y 160..170. At the ground height
             // of 167 the 26-pixel player would overlap its underside, and the 10-wide coin at 205
             // lies 25 pixels in from both ends, too far to touch from beside the ledge.
             f.blocksLeft = "\"[blocks]\",1,\"b\",1,6,180,160,1,190,160,1,200,160,1,210,160,1,220,160,1,230,160,1\r\n";
             f.extraLeft = "\"[coins]\",1,\"b\",1,1,205,180,1,100\r\n";
         },
         "the cash item at 205,180 is out of reach"},
        {"an energy item above the top of the screen",
         [](Fixture& f) { f.extraLeft = "\"[energy]\",1,\"b\",1,1,100,-40,1,50\r\n"; }, "the energy item at 100,-40 is out of reach"},
        {"a wall shuts the way to the door",
         [](Fixture& f) {
             f.blocksLeft = "\"[blocks]\",1,\"b\",1,20";
             // Twenty blocks from y 0 to 190 fill the column at x 250 from top to bottom, between
             // the start at x 40 and the right door. The 20 in the header must match the number of
             // turns.
             for (int y = 0; y < 200; y += 10) f.blocksLeft += ",250," + std::to_string(y) + ",1";
             f.blocksLeft += "\r\n";
         },
         "the right opening 120..168 cannot be reached and crossed"},
        {"a wall shuts the way to the next room",
         [](Fixture& f) {
             // The same wall again, now for its effect on the other room: with the door cut off,
             // room0201.dat cannot be reached from the start.
             f.blocksLeft = "\"[blocks]\",1,\"b\",1,20";
             for (int y = 0; y < 200; y += 10) f.blocksLeft += ",250," + std::to_string(y) + ",1";
             f.blocksLeft += "\r\n";
         },
         "room0201.dat: no way from the start leads into this room"},
    };
    for (const auto& c : cases) {
        Fixture f;
        c.spoil(f);
        std::string problems = problemsOf(f);
        // On a miss the whole list is printed, which shows whether the rule kept silent or its
        // wording changed.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << "; found:\n" << problems;
    }
}

// Where the player stands on blocks, the blocks stop every shot fired there: a room with
// something to shoot and a floor of blocks is worth a warning, which fails nothing.
TEST(LevelCheck, ARoomWhereShotsStopUnderfootIsWarnedOf) {
    // Shared by two cases, so that they differ in the baddie and not in the floor.
    auto floorOfBlocks = [](Fixture& f) {
        // At y 167 the player's feet would be at 193, inside the blocks at 190. From 150 they are
        // at 176, clear of them.
        f.level.replace(f.level.find("40,167,"), 7, "40,150,");
        f.blocksLeft = "\"[blocks]\",1,\"b\",1,34,100,100,1,120,100,1";
        // 32 blocks from x 0 to 310 cover the full width; with the two that were there before they
        // make the 34 of the header.
        for (int x = 0; x < 320; x += 10) f.blocksLeft += "," + std::to_string(x) + ",190,1";
        f.blocksLeft += "\r\n";
        // The door above the blocks, so the player comes in standing on them.
        f.edgesLeft = "\"[edges]\",\"left\",0,\"right\",1,100,165,\"up\",0,\"down\",0\r\n";
        // Both sides of the door change together, or the way back would no longer meet the
        // opening. A player standing on the floor is at y 190 - 26 = 164, within 100..165.
        f.edgesRight = "\"[edges]\",\"left\",1,100,165,\"right\",0,\"up\",0,\"down\",0\r\n";
    };
    struct Case {
        const char* what;
        std::function<void(Fixture&)> change;
        bool warned;
    };
    const Case cases[] = {
        {"the open floor of the screen's foot", [](Fixture&) {}, false},
        {"a floor of blocks, with a baddie to shoot", floorOfBlocks, true},
        {"a floor of blocks with nothing to shoot",
         [&](Fixture& f) {
             floorOfBlocks(f);
             // No images and no baddies: the floor still stops shots, but there is nothing to
             // shoot at.
             f.badLeft = "\"[bad]\",0,0\r\n";
         },
         false},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.change(f);
        TempDir dir;
        f.writeTo(dir);
        LevelReview review = reviewLevel(dir.path);
        // Holds for the warned case too, which is what keeps a warning from counting as a problem.
        EXPECT_EQ(review.problems, std::vector<std::string>{}) << c.what;
        std::string warnings;
        for (const auto& w : review.warnings) warnings += w + "\n";
        // rfind from position 0 can match nowhere but at the start, so the warning has to come
        // first and name the left room. The rest of its text is left open.
        if (c.warned)
            EXPECT_EQ(warnings.rfind("rooms\\room0101.dat: a shot is seen from only ", 0), 0u) << c.what << ": " << warnings;
        else
            EXPECT_EQ(warnings, "") << c.what;
    }
}

TEST(LevelCheck, TheDemoLevelWarnsOfNothing) {
    TempDir dir;
    buildDemoInto(dir.path);
    for (const auto& w : reviewLevel(dir.path).warnings) ADD_FAILURE() << w;
}
