// The demo game's settings changed from the title screen, as a player does: C starts the
// settings program, the choices are saved, and the title screen and the next game keep
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tools_helpers.h"

namespace fs = std::filesystem;

namespace {

// The loudest second of a 16-bit stereo WAV file, as a root mean square.
double loudestSecond(const std::string& wav) {
    if (wav.size() < 44) return 0;
    size_t samples = (wav.size() - 44) / 2;
    double best = 0;
    for (size_t start = 0; start + 88200 <= samples; start += 44100) {
        double sum = 0;
        for (size_t i = start; i < start + 88200; ++i) {
            int16_t v = static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 2 * i]) | static_cast<uint8_t>(wav[45 + 2 * i]) << 8);
            sum += double(v) * v;
        }
        best = std::max(best, std::sqrt(sum / 88200));
    }
    return best;
}

struct DemoFolder {
    ScratchDir dir;
    DemoFolder() {
        buildDemoInto(dir.path);
        fs::copy_file(BRANNOCH_QVINTRO_PATH, dir.path / "QVintro");
        fs::copy_file(BRANNOCH_CONFIG_PATH, dir.path / "config");
        fs::copy_file(BRANNOCH_ENGINE_PATH, dir.path / "data.dat");
    }
    ProgramRun run(const char* program, const std::string& script, const std::string& wav, int frames) {
        dir.put("input.txt", script);
        return runProgram((dir.path / program).string(), dir.path,
                          {"BRANNOCH_VIDEO=headless", "BRANNOCH_INPUT=input.txt", "BRANNOCH_AUDIO=" + (dir.path / wav).string(),
                           "BRANNOCH_MAX_FRAMES=" + std::to_string(frames), "BRANNOCH_SEED=1",
                           "BRANNOCH_SHOTS=" + (dir.path / "shots").string(), "BRANNOCH_SHOT_AT=1,last"});
    }
    // The title screen on its own, and a walk over the cash of the gate and the walls.
    double titleLoudness(const std::string& wav) {
        EXPECT_EQ(run("QVintro", "", wav, 300).status, 0);
        return loudestSecond(dir.get(wav));
    }
    double walkLoudness(const std::string& wav) {
        EXPECT_EQ(run("data.dat", "== engine\n@5 press Right\n@110 press Up\n@120 release Up\n@150 release Right\n", wav, 200)
                      .status,
                  0);
        return loudestSecond(dir.get(wav));
    }
};

}  // namespace

#if defined(BRANNOCH_QVINTRO_PATH) && defined(BRANNOCH_CONFIG_PATH) && defined(BRANNOCH_ENGINE_PATH)
TEST(DemoSettings, WhatIsChosenFromTheTitleScreenHoldsInTheNextGame) {
    DemoFolder demo;
    double titleBefore = demo.titleLoudness("title-before.wav");
    EXPECT_GT(demo.walkLoudness("walk-before.wav"), 200.0) << "the pick-ups are heard";

    // C on the title; on the game page effects off, music off and the pace a step up;
    // back, and save.
    auto chain = demo.run("QVintro",
                          "== intro\n@3 type c\n"
                          "== config\n@1 type \\n\n@2 press Right\n@3 release Right\n@4 press Down\n@5 release Down\n"
                          "@6 press Right\n@7 release Right\n@8 press Down\n@9 release Down\n@10 press Right\n"
                          "@11 release Right\n@12 type \\e\n@13 press Down\n@14 release Down\n@15 type \\n\n"
                          "== intro\n",
                          "chain.wav", 60);
    ASSERT_EQ(chain.status, 0) << chain.output;
    EXPECT_EQ(demo.dir.get("Config.Def"), "0,0,0\r\n");
    EXPECT_EQ(demo.dir.get("timer.dat"), "30000\r\n");
    EXPECT_TRUE(fs::exists(demo.dir.path / "shots" / "2-config-last.png"));
    EXPECT_TRUE(fs::exists(demo.dir.path / "shots" / "3-intro-last.png")) << "back on the title screen";

    EXPECT_LT(demo.titleLoudness("title-after.wav"), 1.0) << "the title's music is off";
    EXPECT_LT(demo.walkLoudness("walk-after.wav"), 1.0) << "no effects and no room music";
    if (titleBefore < 300) GTEST_SKIP() << "no soundfont here, so the title's music was never heard";
}
#endif
