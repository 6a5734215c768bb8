// What the demo level promises a player: every way a baddie can move and act, things to
// collect, several backdrops, and music that changes between the parts of the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tools/room_source.h"
#include "tools/sprite_grid.h"
#include "tools_helpers.h"

namespace fs = std::filesystem;

TEST(DemoLevel, ShowsEverythingTheGameCanDo) {
    BaddieFrameCounts frames;
    for (const auto& e : fs::directory_iterator(contentDir() / "images")) {
        SpriteSheet s = readSpriteSheet(e.path(), readLegendFile(contentDir() / "legend.txt"));
        if (s.kind == ImageKind::BADDIE) frames[s.name] = static_cast<int>(s.frames.size());
    }
    std::set<int> moveTypes, badTypes, killable;
    std::set<std::string> backdrops, music;
    int rooms = 0, coins = 0, energy = 0, backs = 0;
    for (const auto& e : fs::directory_iterator(contentDir() / "rooms")) {
        RoomData room = readRoomSource(e.path(), frames);
        ++rooms;
        for (const auto& b : room.baddies) {
            moveTypes.insert(b.moveType);
            killable.insert(b.killable);
            badTypes.insert(b.badType);
        }
        coins += static_cast<int>(room.coins.size());
        energy += static_cast<int>(room.energies.size());
        backs += static_cast<int>(room.backs.size());
        backdrops.insert(room.backdrop);
        music.insert(room.music);
    }
    EXPECT_GE(rooms, 9);
    EXPECT_EQ(moveTypes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(badTypes, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(killable, (std::set<int>{-1, 0}));
    EXPECT_GT(coins, 0);
    EXPECT_GT(energy, 0);
    EXPECT_GT(backs, 0);
    EXPECT_GE(backdrops.size(), 3u);
    EXPECT_GE(music.size(), 2u);
    EXPECT_LT(music.size(), static_cast<size_t>(rooms));  // some neighbours share their music
}
