/*
 * Checks how a room's music section becomes requests to the music driver. A handler on the music
 * interrupt takes the driver's place and counts loads, plays and stops; it has to be installed
 * before the first setRoomMusic, or those requests go uncounted. Test and handler share one set of
 * counters, cleared between calls so that the last call is seen alone. Whether the song will
 * repeat is read from the machine's timer.
 */
#include "engine/room_music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_helpers.h"
#include "shared/room_file.h"
#include "platform/interrupts.h"
#include "platform/pc_state.h"

using namespace engine;

namespace {

struct DriverCalls {
    int loads = 0, plays = 0, stops = 0;
    std::string lastName;
};

// Counts what reaches the music driver on interrupt 81h.
void countDriverCalls(Pc& pc, DriverCalls& calls) {
    setInterruptVector(pc, MUSIC_INTERRUPT, [&calls](Pc& p, Registers& r) {
        // bx picks the request; for a load, dx:ax points to the file name, which ends at a zero
        // byte.
        if (r.bx == 0x0500) {
            ++calls.loads;
            // The name is appended byte by byte, so without this a second load would add to the
            // first name.
            calls.lastName.clear();
            for (uint16_t offset = r.ax; peekByte(p, r.dx, offset) != 0; ++offset)
                calls.lastName += static_cast<char>(peekByte(p, r.dx, offset));
        }
        if (r.bx == 0x0501) ++calls.plays;
        if (r.bx == 0x0502) ++calls.stops;
    });
}

void readMidi(Game& game, const std::string& name, int period) {
    setRoomMusic(game, MusicSection{name, static_cast<int16_t>(period)});
}

struct MusicCase {
    const char* name;
    std::vector<std::pair<std::string, int>> rooms;  // the "[midi]" sections, in order
    int musicOn, musicFive, musicSix;
    // What the last room's section did.
    int wantLoads, wantPlays, wantStops;
    const char* wantName;
    bool wantRepeat;
};

TEST(RoomMusic, TheSectionDecidesWhetherTheSongStartsStopsOrGoesOn) {
    // One start sends the play request 50 times, so plays are 50 or 0. Five in a row stays silent
    // because cave and hall both become 5.MID; six repeats although the room's own period is 0.
    const MusicCase cases[] = {
        {"a new song loads and starts", {{"cave", 30}}, -1, 0, 0, 1, 50, 0, "mus\\cave.MID", true},
        {"the same song twice does not restart", {{"cave", 30}, {"cave", 30}}, -1, 0, 0, 0, 0, 0, "", true},
        {"another song restarts", {{"cave", 30}, {"hall", 20}}, -1, 0, 0, 1, 50, 0, "mus\\hall.MID", true},
        {"an empty name stops", {{"cave", 30}, {"", 30}}, -1, 0, 0, 0, 0, 1, "", false},
        {"a period of 0 stops and then plays once through", {{"cave", 0}}, -1, 0, 0, 1, 50, 1, "mus\\cave.MID",
         false},
        {"music off loads nothing", {{"cave", 30}}, 0, 0, 0, 0, 0, 0, "", false},
        {"five replaces the room's song", {{"cave", 30}}, -1, -1, 0, 1, 50, 0, "mus\\5.MID", true},
        {"five in a row does not restart", {{"cave", 30}, {"hall", 20}}, -1, -1, 0, 0, 0, 0, "", true},
        {"six replaces the room's song", {{"cave", 0}}, -1, 0, -1, 1, 50, 0, "mus\\6.MID", true},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        Game& game = *f.game;
        game.level.musicDir = "mus\\";
        game.musicOn = static_cast<int16_t>(c.musicOn);
        game.musicFive = static_cast<int16_t>(c.musicFive);
        game.musicSix = static_cast<int16_t>(c.musicSix);
        DriverCalls calls;
        countDriverCalls(*f.pc, calls);
        for (size_t i = 0; i + 1 < c.rooms.size(); ++i) readMidi(game, c.rooms[i].first, c.rooms[i].second);
        // Assigned in place, because the handler holds a reference to this very object.
        calls = DriverCalls{};
        readMidi(game, c.rooms.back().first, c.rooms.back().second);
        EXPECT_EQ(calls.loads, c.wantLoads);
        EXPECT_EQ(calls.plays, c.wantPlays);
        EXPECT_EQ(calls.stops, c.wantStops);
        EXPECT_EQ(calls.lastName, c.wantName);
        EXPECT_EQ(f.pc->timer.armed && f.pc->timer.enabled, c.wantRepeat);
    }
}

TEST(RoomMusic, TheRepeatPlaysTheSongOncePerPeriod) {
    GameFixture f;
    Game& game = *f.game;
    game.musicOn = -1;
    DriverCalls calls;
    countDriverCalls(*f.pc, calls);
    readMidi(game, "cave", 2);
    EXPECT_EQ(f.pc->timer.period, 2);
    calls = DriverCalls{};
    // With a period of 2 the repeats fall at 2 and 4, so 2.5 takes in just the first.
    elapse(*f.pc, 2.5);
    EXPECT_EQ(calls.plays, 1);
}

}  // namespace
