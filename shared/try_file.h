#pragma once
// The hand-over of a try: the editor leaves "temp\tryout." for the game, naming the room
// to play, where it stands on the map and where the player starts; the game, when the
// try ends, leaves "temp\tryback." for the editor, saying how it ended. Each file is
// taken away by the program that reads it, so it counts once.
#include <cstdint>
#include <string>

struct RecordFile;

inline constexpr const char* TRY_OUT_FILE = "temp\\tryout.";
inline constexpr const char* TRY_BACK_FILE = "temp\\tryback.";
// The program the game hands back to.
inline constexpr const char* EDITOR_PROGRAM = "room";

struct TryOut {
    std::string roomFile;        // a DOS name in the game folder
    int16_t column = 0, row = 0;  // the map position the room stands at, 1..10
    int16_t x = 0, y = 0;         // the player's start
    bool operator==(const TryOut&) const = default;
};

inline constexpr const char* TRY_ENDED_BY_QUIT = "quit";
inline constexpr const char* TRY_ENDED_BY_GAME_OVER = "game over";

struct TryBack {
    std::string ending;           // TRY_ENDED_BY_QUIT or TRY_ENDED_BY_GAME_OVER
    int16_t column = 0, row = 0;  // the room the game was in
    int16_t energy = 0;
    int32_t cash = 0;
    bool operator==(const TryBack&) const = default;
};

// One record each: the fields in the order above.
void writeTryOut(RecordFile& file, const TryOut& tryOut);
TryOut readTryOut(RecordFile& file);
void writeTryBack(RecordFile& file, const TryBack& back);
TryBack readTryBack(RecordFile& file);
