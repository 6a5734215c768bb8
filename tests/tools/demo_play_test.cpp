// The demo game played headless: the intro shows its title with music, a scripted walk
// from the first room crosses into others, and a scripted tour enters every room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "tools/palette_source.h"
#include "tools/converters.h"
#include "tools_helpers.h"

namespace fs = std::filesystem;

#ifdef BRANNOCH_ENGINE_PATH
TEST(DemoPlay, AScriptedWalkCrossesRooms) {
    TempDir dir;
    buildDemoInto(dir.path);
    fs::copy_file(BRANNOCH_ENGINE_PATH, dir.path / "data.dat");
    // Walk right out of the gate, hop onto the well in the outer walls and go down it,
    // then walk on through the great hall into the vault.
    dir.write("walk.txt",
            "== engine\n@5 press Right\n@110 press Up\n@120 release Up\n@150 release Right\n"
            "@195 press Down\n@207 release Down\n@215 press Right\n@365 press Space\n@385 release Space\n");
    auto run = runProgram((dir.path / "data.dat").string(), dir.path,
                          {"BRANNOCH_VIDEO=headless", "BRANNOCH_AUDIO=" + (dir.path / "walk.wav").string(),
                           "BRANNOCH_INPUT=walk.txt", "BRANNOCH_TRACE=trace.txt", "BRANNOCH_MAX_FRAMES=465",
                           "BRANNOCH_SEED=1"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream trace(dir.read("trace.txt"));
    std::string line, last;
    std::vector<std::string> rooms;
    int frames = 0;
    while (std::getline(trace, line)) {
        ++frames;
        last = line;
        size_t at = line.find("room=");
        ASSERT_NE(at, std::string::npos) << line;
        std::string room = line.substr(at + 5, line.find(' ', at) - at - 5);
        if (rooms.empty() || rooms.back() != room) rooms.push_back(room);
    }
    EXPECT_EQ(frames, 465);
    std::string visited;
    for (const auto& r : rooms) visited += r + " ";
    EXPECT_EQ(visited, "1,1 2,1 2,2 3,2 4,2 ");
    EXPECT_EQ(last.find("energy=-"), std::string::npos) << last;
    EXPECT_EQ(last.find("cash=0 "), std::string::npos) << "no cash picked up on the way: " << last;
    // The pick-ups and the shot were heard.
    EXPECT_GT(loudestSecond(dir.read("walk.wav")), 200.0);
}
#endif

#ifdef BRANNOCH_ENGINE_PATH
// A new player's first shot, fired where the game starts, flies long enough to be seen
// and hits the harmless target, which pays back more than the shot cost.
TEST(DemoPlay, AShotFromTheStartIsSeenAndHitsTheTarget) {
    TempDir dir;
    buildDemoInto(dir.path);
    fs::copy_file(BRANNOCH_ENGINE_PATH, dir.path / "data.dat");
    dir.write("fire.txt", "== engine\n@5 press Space\n@6 release Space\n");
    auto run = runProgram((dir.path / "data.dat").string(), dir.path,
                          {"BRANNOCH_VIDEO=headless", "BRANNOCH_INPUT=fire.txt", "BRANNOCH_TRACE=trace.txt",
                           "BRANNOCH_MAX_FRAMES=40", "BRANNOCH_SEED=1"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream trace(dir.read("trace.txt"));
    std::string line;
    int startEnergy = -1, lowest = 1 << 30, energy = 0, inFlight = 0, x0 = -1;
    while (std::getline(trace, line)) {
        int frame, x, shots;
        ASSERT_EQ(std::sscanf(line.c_str(), "frame=%d room=1,1 x=%d y=%*d image=%*d energy=%d cash=%*d shots=%d", &frame, &x,
                              &energy, &shots),
                  4)
            << line;
        if (startEnergy < 0) startEnergy = energy, x0 = x;
        EXPECT_EQ(x, x0) << "the player stands still: " << line;
        lowest = std::min(lowest, energy);
        inFlight += shots > 0;
    }
    EXPECT_GE(inFlight, 5);
    EXPECT_EQ(lowest, startEnergy - 3);
    EXPECT_EQ(energy, startEnergy - 3 + 6);
}
#endif

#ifdef BRANNOCH_ENGINE_PATH
// One scripted tour through every room of the demo level and through openings of all
// four sides, both ways along the row of halls: where each crossing puts the player
// tells that the way the script takes is there, and nothing on the way ends the game.
TEST(DemoPlay, AScriptedTourEntersEveryRoom) {
    TempDir dir;
    buildDemoInto(dir.path);
    fs::copy_file(BRANNOCH_ENGINE_PATH, dir.path / "data.dat");
    fs::copy_file(fs::path(BRANNOCH_SOURCE_DIR) / "tests" / "tools" / "data" / "demo_tour.txt", dir.path / "tour.txt");
    auto run = runProgram((dir.path / "data.dat").string(), dir.path,
                          {"BRANNOCH_VIDEO=headless", "BRANNOCH_INPUT=tour.txt", "BRANNOCH_TRACE=trace.txt",
                           "BRANNOCH_MAX_FRAMES=665", "BRANNOCH_SEED=1"});
    ASSERT_EQ(run.status, 0) << run.output;
    struct Step {
        int frame, roomX, roomY, x, y, energy;
        long cash;
    };
    std::vector<Step> steps;
    std::istringstream trace(dir.read("trace.txt"));
    std::string line;
    while (std::getline(trace, line)) {
        Step s{};
        ASSERT_EQ(std::sscanf(line.c_str(), "frame=%d room=%d,%d x=%d y=%d image=%*d energy=%d cash=%ld", &s.frame, &s.roomX,
                              &s.roomY, &s.x, &s.y, &s.energy, &s.cash),
                  7)
            << line;
        steps.push_back(s);
    }
    ASSERT_EQ(steps.size(), 665u);
    std::string visited = "1,1";
    std::set<std::pair<int, int>> rooms{{1, 1}};
    for (size_t i = 1; i < steps.size(); ++i) {
        const Step &a = steps[i - 1], &b = steps[i];
        EXPECT_GE(b.energy, 0) << "frame " << b.frame;
        if (a.roomX == b.roomX && a.roomY == b.roomY) continue;
        visited += " " + std::to_string(b.roomX) + "," + std::to_string(b.roomY);
        rooms.insert({b.roomX, b.roomY});
        // The arrival spot of each side; the other coordinate is carried over, give or
        // take the steps of the crossing frame before the one that crossed.
        int dx = b.roomX - a.roomX, dy = b.roomY - a.roomY;
        ASSERT_EQ(std::abs(dx) + std::abs(dy), 1) << "frame " << b.frame;
        int arrival = dx == 1 ? 4 : dx == -1 ? 285 : dy == 1 ? 7 : 169;
        EXPECT_EQ(dx != 0 ? b.x : b.y, arrival) << "frame " << b.frame;
        EXPECT_LE(std::abs(dx != 0 ? b.y - a.y : b.x - a.x), 10) << "frame " << b.frame;
    }
    EXPECT_EQ(visited, "1,1 2,1 3,1 3,2 4,2 3,2 2,2 2,3 1,3 2,3 3,3");
    EXPECT_EQ(rooms.size(), 9u);
    EXPECT_GT(steps.back().cash, 0);
}
#endif

#ifdef BRANNOCH_QVINTRO_PATH
TEST(DemoPlay, TheIntroShowsItsTitleWithMusic) {
    TempDir dir;
    buildDemoInto(dir.path);
    fs::copy_file(BRANNOCH_QVINTRO_PATH, dir.path / "QVintro");
    auto run = runProgram((dir.path / "QVintro").string(), dir.path,
                          {"BRANNOCH_VIDEO=headless", "BRANNOCH_AUDIO=" + (dir.path / "title.wav").string(),
                           "BRANNOCH_MAX_FRAMES=300", "BRANNOCH_SHOTS=" + dir.path.string(), "BRANNOCH_SHOT_AT=300",
                           "BRANNOCH_SEED=1"});
    ASSERT_EQ(run.status, 0) << run.output;
    RgbaImage shot = readPng(dir.path / "1-intro-300.png");
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4)
        colours.insert(static_cast<uint32_t>(shot.rgba[i] << 16 | shot.rgba[i + 1] << 8 | shot.rgba[i + 2]));
    EXPECT_GT(colours.size(), 20u);
    // The lettering of the title, in the brightest of its fire colours, across the top.
    Palette palette = readPaletteSource(contentDir() / "palette.txt");
    const Rgb6& fire = palette[190];
    int lettering = 0;
    for (int y = 4; y < 36; ++y)
        for (int x = 64; x < 256; ++x) {
            const uint8_t* px = &shot.rgba[static_cast<size_t>((y * 320 + x) * 4)];
            lettering += px[0] == widen(fire.r) && px[1] == widen(fire.g) && px[2] == widen(fire.b);
        }
    EXPECT_GT(lettering, 50);
    if (run.output.find("soundfont") != std::string::npos || run.output.find("music is silent") != std::string::npos)
        GTEST_SKIP() << "no music here: " << run.output;
    EXPECT_GT(loudestSecond(dir.read("title.wav")), 300.0);
}
#endif
