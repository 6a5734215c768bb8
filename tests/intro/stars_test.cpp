// The star field's frame against a plain model of it: each star in turn moved, reborn
// when it has passed the left edge, and set as its own pixel, its place and colour
// rounded as reals are (a failure skipped and told). The field's reals, the random
// sequence, the pixels and the failures told must stay the same bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "intro/intro_helpers.h"
#include "intro/stars.h"
#include "platform/display.h"
#include "platform/kit.h"

using namespace intro;

namespace {

void modelStars(Intro& intro) {
    for (int s = 1; s <= STAR_COUNT; ++s) {
        Star& star = intro.stars.at(s);
        star.x -= star.speed;
        if (star.x < 0) respawnStar(intro, s);
        skipOnFailure(intro, [&] { setPixel(intro.pc, WORK_LAYER, roundReal(star.x), roundReal(star.y), roundReal(star.colour)); });
    }
}

// Two intros on PCs of the same seed, one drawn as the title draws, one by the model.
struct TwoFields {
    TempDir folderA, folderB;
    PcPtr pcA = makeHeadlessPc(folderA), pcB = makeHeadlessPc(folderB);
    Intro a{*pcA}, b{*pcB};
    std::vector<std::string> toldA, toldB;
    FailureReport reportA = [this](const BasicError& e) { toldA.push_back(e.what()); };
    FailureReport reportB = [this](const BasicError& e) { toldB.push_back(e.what()); };
    TwoFields() {
        for (Pc* pc : {pcA.get(), pcB.get()}) {
            kitInit(*pc, 2, 0);
            setGraphicsMode(*pc);
        }
        a.policy = {FailurePolicy::Kind::SKIP, &reportA};
        b.policy = {FailurePolicy::Kind::SKIP, &reportB};
        makeStars(a);
        makeStars(b);
    }
    void frame() {
        std::memset(layerPixels(*pcA, WORK_LAYER), 0, SCREEN_BYTES);
        std::memset(layerPixels(*pcB, WORK_LAYER), 0, SCREEN_BYTES);
        drawStars(a);
        modelStars(b);
    }
    ::testing::AssertionResult same(int frame) {
        if (std::memcmp(&a.stars, &b.stars, sizeof a.stars) != 0) return ::testing::AssertionFailure() << "stars differ after frame " << frame;
        if (std::memcmp(layerPixels(*pcA, WORK_LAYER), layerPixels(*pcB, WORK_LAYER), SCREEN_BYTES) != 0)
            return ::testing::AssertionFailure() << "pixels differ after frame " << frame;
        if (toldA != toldB) return ::testing::AssertionFailure() << "failures told differ after frame " << frame;
        if (randomReal(*pcA) != randomReal(*pcB)) return ::testing::AssertionFailure() << "random sequence differs after frame " << frame;
        return ::testing::AssertionSuccess();
    }
};

TEST(Stars, ManyFramesOfTheFieldStayBitForBitTheModels) {
    TwoFields f;
    // Long enough for every star to cross the screen and be reborn many times.
    for (int frame = 1; frame <= 3000; ++frame) {
        f.frame();
        ASSERT_TRUE(f.same(frame));
    }
    EXPECT_TRUE(f.toldA.empty());
}

// Stars as no script's field makes them, but as the reals allow: halves either side of
// an even number, the left edge met exactly, places and colours beyond 16 bits or not a
// number, and a speed that is none.
TEST(Stars, OddRealsRoundFailAndAreRebornAsTheModelsDo) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Star odd[] = {
        {100.5f, 10.5f, 1, 250},        // x 99.5 to 100, y 10.5 to 10
        {101.5f, 11.5f, 1, 250.5f},     // x 100.5 to 100, y 11.5 to 12, colour 250.5 to 250
        {3, 5, 3, 251},                 // reaches 0 exactly: stays
        {2, 5, 3, 251},                 // passes the edge: reborn
        {0.25f, 5, 0.5f, 251},          // -0.25: reborn
        {-0.0f, 5, 0, 251},             // -0 - 0 stays at -0, drawn at 0
        {100, 40000, 1, 251},           // y beyond 16 bits: told, not drawn
        {100, 5, 1, 1e9f},              // colour beyond 16 bits
        {100, 5, 1, nan},               // colour not a number
        {nan, 5, 1, 251},               // x not a number: never below 0, never drawn
        {100, 5, nan, 251},             // speed not a number makes x one
        {40000, 5, 1, 251},             // x beyond 16 bits
        {100, -32768.5f, 1, 251},       // y rounds to -32768: a number, clipped away
        {100, 5, -inf, 251},            // x becomes infinite
        {5e9f, 5, -1, 251},             // x far beyond 32 bits
        {320, 199, 0, 300},             // a colour over 255 is taken modulo 256 by the pixel
    };
    TwoFields f;
    // One odd star among ordinary ones wherever four are stepped together, and a run of
    // odd ones side by side.
    for (size_t i = 0; i < std::size(odd); ++i) {
        f.a.stars.at(4 * static_cast<int>(i) + 2) = f.b.stars.at(4 * static_cast<int>(i) + 2) = odd[i];
        f.a.stars.at(static_cast<int>(i) + 150) = f.b.stars.at(static_cast<int>(i) + 150) = odd[i];
    }
    for (int frame = 1; frame <= 5; ++frame) {
        f.frame();
        ASSERT_TRUE(f.same(frame));
    }
    EXPECT_FALSE(f.toldA.empty());
    // Each odd star the only one among sixteen stepped together, each at its own place of
    // the sixteen: twelve such groups in one field, the other four in a second.
    for (size_t first : {size_t{0}, size_t{12}}) {
        TwoFields g;
        for (size_t i = first; i < std::min(first + 12, std::size(odd)); ++i) {
            const int s = 1 + 16 * static_cast<int>(i - first) + static_cast<int>(i);
            g.a.stars.at(s) = g.b.stars.at(s) = odd[i];
        }
        for (int frame = 1; frame <= 5; ++frame) {
            g.frame();
            ASSERT_TRUE(g.same(frame)) << "odd stars from " << first;
        }
    }
}

}  // namespace
