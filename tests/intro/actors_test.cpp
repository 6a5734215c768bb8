/*
 * Checks how intro actors move, animate and are drawn. The movement tests build one actor, run
 * moveActor on it and compare frame, place and direction with values worked out by hand. The
 * drawing test sets up two separate machines with the same actors, runs drawActors on one and a
 * plain actor-by-actor model on the other, then compares the failures reported and the pixels
 * painted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "intro/actors.h"
#include "intro/intro_helpers.h"
#include "platform/kit.h"

using namespace intro;

namespace {

// An actor well inside bounds of 0 to 300 across and 0 to 180 down. Types 7 and 8 use directions 1
// and 2, so they start at 1 (up) and 2 (right); the others start with dir equal to the type.
IntroActor actor(float moveType, float delay, float speed) {
    IntroActor a;
    a.moveType = moveType;
    a.delay = delay;
    a.speed = speed;
    a.firstFrame = 10;
    a.frameSpan = 3;
    a.frame = 10;
    a.leftX = 0, a.upY = 0, a.rightX = 300, a.downY = 180;
    a.x = a.startX = 100, a.y = a.startY = 100;
    a.dir = moveType == 8 ? 2 : moveType == 7 ? 1 : moveType;
    return a;
}

// Records the frame after each pass, so the first entry already shows one move. The actor is a
// copy.
std::vector<float> framesOver(IntroActor a, int passes) {
    std::vector<float> frames;
    for (int n = 0; n < passes; ++n) {
        moveActor(a);
        frames.push_back(a.frame);
    }
    return frames;
}

TEST(MoveActor, DelayOneNeverChangesTheFrame) {
    for (float f : framesOver(actor(5, 1, 1), 10)) EXPECT_EQ(f, 10);
}

TEST(MoveActor, DelayThreeStepsTheFrameEveryThirdPassAndWrapsAfterTheSpan) {
    // The first step comes on pass 2 and the next on passes 5, 8 and 11. Frame 13, firstFrame plus
    // frameSpan, is still shown, so a span of 3 cycles through four frames.
    EXPECT_EQ(framesOver(actor(5, 3, 1), 13),
              (std::vector<float>{10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 10, 10, 10}));
}

TEST(MoveActor, MoveTypeEightAnimatesOnSpeedTwoOnly) {
    // The delay of 3 has no effect here: at speed 2 the frame steps on every pass.
    EXPECT_EQ(framesOver(actor(8, 3, 2), 5), (std::vector<float>{11, 12, 13, 10, 11}));
    for (float f : framesOver(actor(8, 3, 3), 9)) EXPECT_EQ(f, 10);
}

TEST(MoveActor, MoveTypeOutsideTheRangeOnlyCountsItsDelay) {
    IntroActor a = actor(9, 3, 2);
    moveActor(a);
    moveActor(a);
    EXPECT_EQ(a.delayCount, 2);
    // Two passes would already have taken a type 5 actor with this delay to frame 11.
    EXPECT_EQ(a.frame, 10);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 100);
}

struct StraightCase {
    float moveType, x, y, wantX, wantY;
};

// With speed 2, y = 1 moving up reaches -1, which is below 0, so y becomes 180. The overshoot is
// not carried over.
TEST(MoveActor, StraightTypesWrapToTheOppositeBound) {
    const StraightCase cases[] = {
        {1, 100, 1, 100, 180},    // up past upY
        {1, 100, 3, 100, 1},      // up inside
        {2, 100, 179, 100, 0},    // down past downY
        {3, 1, 50, 300, 50},      // left past leftX
        {4, 299, 50, 0, 50},      // right past rightX
        {5, 100, 100, 100, 100},  // in place
    };
    for (const StraightCase& c : cases) {
        IntroActor a = actor(c.moveType, 1, 2);
        a.x = c.x, a.y = c.y;
        moveActor(a);
        EXPECT_EQ(a.x, c.wantX) << "type " << c.moveType;
        EXPECT_EQ(a.y, c.wantY) << "type " << c.moveType;
    }
}

struct BounceCase {
    float moveType, dir, x, y, wantX, wantY, wantDir;
};

// A bounce undoes the step on both axes. From (1, -1) in direction 6 the actor reaches (-1, -3);
// the left test puts it back at (1, -1), still above 0, so the top test steps back again to (3, 1)
// and sets 9.
TEST(MoveActor, BouncingTypesStepBackAndTurn) {
    const BounceCase cases[] = {
        {7, 1, 100, 1, 100, 1, 2},       // up past upY: back and down
        {7, 2, 100, 179, 100, 179, 1},   // down past downY: back and up
        {7, 1, 100, 50, 100, 48, 1},
        {8, 1, 1, 50, 1, 50, 2},         // left past leftX
        {8, 2, 299, 50, 299, 50, 1},     // right past rightX
        {8, 2, 100, 50, 102, 50, 2},
        // Diagonals: a corner runs both tests and the second direction wins.
        {6, 6, 100, 100, 98, 98, 6},
        {6, 6, 1, 100, 1, 100, 7},
        {6, 6, 100, 1, 100, 1, 9},
        {6, 6, 1, -1, 3, 1, 9},          // already above: the second test overrides the first
        {6, 7, 299, 100, 299, 100, 6},
        {6, 7, 100, 1, 100, 1, 8},
        {6, 7, 301, -1, 299, 1, 8},
        {6, 8, 299, 100, 299, 100, 9},
        {6, 8, 100, 179, 100, 179, 7},
        {6, 9, 100, 179, 100, 179, 6},
        {6, 9, 1, 100, 1, 100, 8},
        {6, 9, 1, 181, 3, 179, 6},
    };
    for (const BounceCase& c : cases) {
        IntroActor a = actor(c.moveType, 1, 2);
        // Replaces the starting direction from actor(), which would allow only one direction for
        // each type.
        a.dir = c.dir, a.x = c.x, a.y = c.y;
        moveActor(a);
        EXPECT_EQ(a.x, c.wantX) << "type " << c.moveType << " dir " << c.dir << " at " << c.x << "," << c.y;
        EXPECT_EQ(a.y, c.wantY) << "type " << c.moveType << " dir " << c.dir << " at " << c.x << "," << c.y;
        EXPECT_EQ(a.dir, c.wantDir) << "type " << c.moveType << " dir " << c.dir << " at " << c.x << "," << c.y;
    }
}

// Drawing the actors, modelled one by one: each put on its own, its failure told.
void modelActors(Intro& intro) {
    // Actors count from 1. Each has its own skipOnFailure, so one that fails does not keep the
    // later ones from being drawn.
    for (int i = 1; i <= intro.actorCount; ++i)
        skipOnFailure(intro, [&] {
            const IntroActor& a = intro.actors.at(i);
            put(intro.pc, WORK_LAYER, roundReal(a.x), roundReal(a.y), slotImage(intro.frameImages, roundReal(a.frame)));
        });
}

// Member order matters: intro refers to *pc, so pc is built before it and destroyed after it. The
// policy points at report, and report captures this, so a copy would still report to the first
// object.
struct ActorsOnAPc {
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    Intro intro{*pc};
    std::vector<std::string> failures;
    FailureReport report = [this](const BasicError& e) { failures.push_back(e.what()); };
    explicit ActorsOnAPc(bool closed) {
        kitInit(*pc, 2, 0);
        intro.policy = {FailurePolicy::Kind::SKIP, &report};
        intro.frameImages = makeSlotTable(SLOT_WORDS_SPRITE, 2);
        for (int slot = 1; slot <= 2; ++slot) {
            uint16_t* w = intro.frameImages.words.data() + slot * SLOT_WORDS_SPRITE;
            w[0] = 6 * 8, w[1] = 5;
            // 15 words are 30 bytes, 6 for each of 5 rows. Every fourth word is 0 and the others
            // depend on the slot (k = 1 gives 0x3102 or 0x3203), so a mixed-up frame changes the
            // pixels.
            for (int k = 0; k < 15; ++k) w[2 + k] = static_cast<uint16_t>(k % 4 ? 0x3000 + 0x101 * slot + k : 0);
        }
        // Closed last, because the setup above needs the kit open first.
        if (closed) kitClose(*pc);
    }
};

// All actors drawn at once paint and tell what each drawn on its own would, in order,
// among actors overlapping one another, off the screen's edges, with frames outside the
// table and places that are no 16-bit number, and on a kit that refuses to draw.
TEST(DrawActors, PaintAndTellWhatEachOnItsOwnWould) {
    // In the failing cases with an open kit a good actor follows the bad one, so stopping at the
    // first failure would show in the pixels.
    struct Case {
        const char* what;
        std::vector<IntroActor> actors;
        bool closed;
    };
    auto at = [](float x, float y, float frame) {
        IntroActor a;
        a.x = x, a.y = y, a.frame = frame;
        return a;
    };
    const Case cases[] = {
        {"overlapping and at the edges", {at(10, 10, 1), at(12.5f, 11.5f, 2), at(-3, 197, 1), at(317, -2, 2)}, false},
        {"a frame outside the table", {at(10, 10, 1), at(20, 20, 3), at(30, 30, 2)}, false},
        {"a place that is no 16-bit number", {at(10, 10, 1), at(40000, 20, 1), at(30, 30, 2)}, false},
        {"a refusing kit", {at(10, 10, 1), at(20, 20, 2)}, true},
        {"none", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorsOnAPc drawn(c.closed), model(c.closed);
        for (ActorsOnAPc* p : {&drawn, &model}) {
            p->intro.actorCount = static_cast<int>(c.actors.size());
            for (size_t i = 0; i < c.actors.size(); ++i) p->intro.actors.at(static_cast<int>(i) + 1) = c.actors[i];
        }
        drawActors(drawn.intro);
        modelActors(model.intro);
        EXPECT_EQ(drawn.failures, model.failures);
        if (!c.closed) {
            // 64000 bytes are 320 by 200 pixels of one byte each. With the kit closed only the
            // failures are compared.
            EXPECT_EQ(std::memcmp(layerPixels(*drawn.pc, WORK_LAYER), layerPixels(*model.pc, WORK_LAYER), 64000), 0);
        }
    }
}

}  // namespace
