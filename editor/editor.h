#pragma once
// The editor's whole state: one struct, passed first to every operation of the editor.
// Each program's names live in a namespace of its own: the game and the editor have
// objects of the same names but other fields, and tests and tools link them together.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/table.h"
#include "shared/catalogue_file.h"
#include "shared/images.h"
#include "shared/limits.h"
#include "shared/music.h"
#include "shared/room_file.h"

struct Pc;

namespace editor {

inline constexpr uint8_t OUTLINE_COLOUR = 200;
inline constexpr int TEXT_COLOUR = 200;

struct Block {
    int16_t inUse = 0, x = 0, y = 0, kind = 1;
    bool operator==(const Block&) const = default;
};
struct BackItem {
    int16_t inUse = 0, x = 0, y = 0, kind = 1;
    bool operator==(const BackItem&) const = default;
};
struct Coin {
    int16_t inUse = 0, x = 0, y = 0, kind = 1, value = 0;
    bool operator==(const Coin&) const = default;
};
struct EnergyItem {
    int16_t inUse = 0, x = 0, y = 0, kind = 1, value = 0;
    bool operator==(const EnergyItem&) const = default;
};
struct Baddie {
    int16_t inUse = 0;
    int16_t startX = 0, startY = 0, moveType = 0, value = 0, killable = 0, shoots = 0;
    int16_t firstFrame = 1, frameSpan = 0, leftX = 0, upY = 0, rightX = 0, downY = 0;
    int16_t badType = 0, delay = 0, speed = 0;
    bool operator==(const Baddie&) const = default;
};

struct EditorRoom {
    Table<Block, BLOCK_SLOTS> blocks;
    Table<BackItem, BACK_SLOTS> backItems;
    Table<Coin, COIN_SLOTS> coins;
    Table<EnergyItem, ENERGY_SLOTS> energyItems;
    Table<Baddie, BADDIE_SLOTS> baddies;
    std::string backdropName;
    int16_t musicIndex = 0;  // 0: no music chosen
    int16_t musicPeriod = 0;
    // A music name of an opened room that the catalogue does not list: kept so that a
    // save writes it back. It counts only while musicIndex names no entry.
    std::string musicName;
    // The "[edges]" section as read or as set by the edges editor; a room that never
    // had one is saved without it.
    bool hasEdges = false;
    EdgeSection edges;
};

// The file the room is opened from and saved to by the level room, edges and try
// screens: "test.dat" (column 0) or the room of a level at a map position.
struct RoomPlace {
    int16_t column = 0, row = 0;  // 0: "test.dat"
    std::string fileName = "test.dat";  // the DOS name, with the level's room folder
};

// The pictures chosen for one kind, in the order chosen; an object's kind indexes them.
// Each image is the bytes of its SpriteImage words, little-endian.
struct ChosenPictures {
    int count = 0;
    Table<std::string, MOST_IMAGES_OF_A_KIND> names;
    Table<std::vector<uint8_t>, MOST_IMAGES_OF_A_KIND> images;
};

struct BaddieKind {
    std::string name;
    int16_t frameCount = 0;
    int16_t firstFrame = 0;  // a slot of baddieFrames, also the number saved for the kind
};

struct GraphicsChoice {
    ChosenPictures blocks, backItems, coins, energyItems;
    int baddieKindCount = 0;
    Table<BaddieKind, MAX_BADDIE_KINDS> baddieKinds;
    int totalFrames = 0;  // the frames of the chosen kinds, counted while choosing
};

enum class ObjectKind { BLOCK, BACK, COIN, ENERGY, BADDIE };

struct Editor {
    explicit Editor(Pc& pc) : pc(pc) {}
    Pc& pc;
    MusicState music;
    Catalogue catalogue;
    GraphicsChoice choice;
    int baddieFrameCount = 0;
    std::vector<uint8_t> baddieFrames;  // frame i at (i - 1) * 1029 words
    EditorRoom room;
    // On cache lines, as the screen is: whole-picture copies between them run at full speed.
    alignas(64) std::array<uint8_t, PICTURE_BYTES> workPicture{};
    alignas(64) std::array<uint8_t, PICTURE_BYTES> backdropPicture{};
    int16_t baddieKind = 0;     // the current baddie kind; 0 until D or A picks one
    int16_t backdropEntry = 0;  // the backdrop browser's entry
    std::string shownBackdrop;  // the backdrop whose picture backdropPicture holds
    RoomPlace place;
    std::string lastFileDone;   // "opened ...", "saved ...": what the main menu's title line says
    int16_t tryX = -1, tryY = -1;  // where the player starts a try; -1: the level's start
};

}  // namespace editor
