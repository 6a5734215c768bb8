// The demo game's settings changed from the title screen, as a player does: C starts the
// settings program, the choices are saved, and the title screen and the next game keep
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/game.h"
#include "engine/startup.h"
#include "engine/trace.h"
#include "platform/input.h"
#include "platform/pc.h"
#include "tools_helpers.h"

namespace fs = std::filesystem;

namespace {

inline constexpr int HOST_LEFT = 75, HOST_A = 30;

struct DemoFolder {
    TempDir dir;
    DemoFolder() {
        buildDemoInto(dir.path);
        fs::copy_file(BRANNOCH_QVINTRO_PATH, dir.path / "QVintro");
        fs::copy_file(BRANNOCH_CONFIG_PATH, dir.path / "config");
        fs::copy_file(BRANNOCH_ENGINE_PATH, dir.path / "data.dat");
    }
    ProgramRun run(const char* program, const std::string& script, const std::string& wav, int frames) {
        dir.write("input.txt", script);
        return runProgram((dir.path / program).string(), dir.path,
                          {"BRANNOCH_VIDEO=headless", "BRANNOCH_INPUT=input.txt", "BRANNOCH_AUDIO=" + (dir.path / wav).string(),
                           "BRANNOCH_MAX_FRAMES=" + std::to_string(frames), "BRANNOCH_SEED=1",
                           "BRANNOCH_SHOTS=" + (dir.path / "shots").string(), "BRANNOCH_SHOT_AT=1,last"});
    }
    // The title screen on its own, and a walk over the cash of the gate and the walls.
    double titleLoudness(const std::string& wav) {
        EXPECT_EQ(run("QVintro", "", wav, 300).status, 0);
        return loudestSecond(dir.read(wav));
    }
    // The game run on this folder as the window's keyboard drives it: the host's Left arrow
    // held for frames 5..14, then A for frames 20..29, with where the trace puts the player.
    std::string walkWithHostKeys() {
        for (const char* name : {"BRANNOCH_INPUT", "BRANNOCH_TRACE", "BRANNOCH_SHOTS", "BRANNOCH_RECORD"}) unsetenv(name);
        setenv("BRANNOCH_VIDEO", "headless", 1);
        setenv("BRANNOCH_AUDIO", "none", 1);
        setenv("BRANNOCH_MAX_FRAMES", "30", 1);
        std::string seen = textOf([&] {
            char name[] = "data.dat";
            char* argv[] = {name, nullptr};
            auto pc = createPcInFolder(dir.folder(), PROGRAM_ENGINE, 1, argv);
            engine::Game game{*pc};
            std::vector<int> xs(31, -1);
            setFrameHook(*pc, [&](int frame) {
                int x = 0;
                std::sscanf(engine::traceLine(game, frame).c_str(), "frame=%*d room=%*d,%*d x=%d", &x);
                xs.at(static_cast<size_t>(frame)) = x;
                if (frame == 5) hostKeyDown(*pc, HOST_LEFT, false);
                if (frame == 15) hostKeyUp(*pc, HOST_LEFT);
                if (frame == 20) hostKeyDown(*pc, HOST_A, false);
            });
            runProgram(*pc, [&] { engine::startEngine(game); });
            return "Left held: x " + std::to_string(xs[5]) + ".." + std::to_string(xs[15]) + "; A held: x " +
                   std::to_string(xs[20]) + ".." + std::to_string(xs[30]);
        });
        unsetenv("BRANNOCH_MAX_FRAMES");
        return seen;
    }
    double walkLoudness(const std::string& wav) {
        EXPECT_EQ(run("data.dat", "== engine\n@5 press Right\n@110 press Up\n@120 release Up\n@150 release Right\n", wav, 200)
                      .status,
                  0);
        return loudestSecond(dir.read(wav));
    }
};

}  // namespace

#if defined(BRANNOCH_QVINTRO_PATH) && defined(BRANNOCH_CONFIG_PATH) && defined(BRANNOCH_ENGINE_PATH)
TEST(DemoSettings, WhatIsChosenFromTheTitleScreenHoldsInTheNextGame) {
    DemoFolder demo;
    double titleBefore = demo.titleLoudness("title-before.wav");
    EXPECT_GT(demo.walkLoudness("walk-before.wav"), 200.0) << "the pick-ups are heard";

    // C on the title; on the game page effects off, music off, the music a step quieter
    // and the pace a step up; on the keyboard page A to walk left; back, and save.
    auto chain = demo.run("QVintro",
                          "== intro\n@3 type c\n"
                          "== config\n"
                          "@1 type \\n\n@2 press Right\n@3 release Right\n@4 press Down\n@5 release Down\n"
                          "@6 press Right\n@7 release Right\n@8 press Down\n@9 release Down\n@10 press Down\n"
                          "@11 release Down\n@12 press Left\n@13 release Left\n@14 press Down\n@15 release Down\n"
                          "@16 press Right\n@17 release Right\n@18 type \\e\n"
                          "@19 press Down\n@20 release Down\n@21 press Down\n@22 release Down\n@23 type \\n\n"
                          "@24 type \\n\n@25 press A\n@40 release A\n@41 type \\e\n"
                          "@42 press Down\n@43 release Down\n@44 press Down\n@45 release Down\n@46 type \\n\n"
                          "== intro\n",
                          "chain.wav", 60);
    ASSERT_EQ(chain.status, 0) << chain.output;
    EXPECT_EQ(demo.dir.read("Config.Def"), "0,0,0\r\n");
    EXPECT_EQ(demo.dir.read("timer.dat"), "30000\r\n");
    std::string player = demo.dir.read("brannoch.cfg");
    for (const char* line : {"volume.music = 90\n", "volume.effects = 100\n", "key.A = Left\n", "key.Left = none\n"})
        EXPECT_NE(player.find(line), std::string::npos) << line << " in\n" << player;
    EXPECT_TRUE(fs::exists(demo.dir.path / "shots" / "2-config-last.png"));
    EXPECT_TRUE(fs::exists(demo.dir.path / "shots" / "3-intro-last.png")) << "back on the title screen";

    EXPECT_LT(demo.titleLoudness("title-after.wav"), 1.0) << "the title's music is off";
    EXPECT_LT(demo.walkLoudness("walk-after.wav"), 1.0) << "no effects and no room music";
    // In the next game the Left arrow no longer walks, and A does.
    EXPECT_EQ(demo.walkWithHostKeys(), "Left held: x 150..150; A held: x 150..130");
    if (titleBefore < 300) GTEST_SKIP() << "no soundfont here, so the title's music was never heard";
}
#endif
