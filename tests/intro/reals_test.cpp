/*
 * Holds wholeIn16Bits, which reports failure by its result, to roundReal, which throws. Chosen
 * values pin the halves and the 16-bit limits, then a long random run compares the two on the same
 * reals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "intro/intro.h"
#include "platform/error.h"
#include "shared/record_file.h"

namespace {

using intro::wholeIn16Bits;

// The title's rounding without raising must take every real where roundReal takes it,
// and fail exactly where roundReal fails.
int roundedOrFailed(float value, bool& failed) {
    try {
        failed = false;
        return roundReal(value);
    } catch (const BasicError& e) {
        // Another BasicError would also count as a failure below, so the message is checked here
        // as well.
        EXPECT_STREQ(e.what(), "Overflow");
        failed = true;
        return 0;
    }
}

// 0.49999997 is here because adding a half in float arithmetic gives 1, and cutting that down
// would wrongly yield 1. -32768.5 goes to the even -32768 and so still fits.
TEST(WholeIn16Bits, TakesHalvesToTheEvenNeighbourAsRoundRealDoes) {
    struct Case {
        float value;
        int whole;
    } cases[] = {
        {0.5f, 0},      {1.5f, 2},       {2.5f, 2},        {-0.5f, 0},          {-1.5f, -2},       {-2.5f, -2},
        {150.5f, 150},  {151.5f, 152},   {0.49999997f, 0}, {1e-30f, 0},         {-0.0f, 0},        {299.75f, 300},
        {32767.4f, 32767}, {-32768.0f, -32768}, {-32768.5f, -32768}, {7.0f, 7},
    };
    for (const Case& c : cases) {
        int whole = 12345;
        EXPECT_TRUE(wholeIn16Bits(c.value, whole)) << c.value;
        EXPECT_EQ(whole, c.whole) << c.value;
        EXPECT_EQ(roundReal(c.value), c.whole) << c.value;
    }
}

TEST(WholeIn16Bits, FailsBeyondSixteenBitsAndLeavesTheWholeNumber) {
    // 32767.5 is halfway and goes to the even 32768, one too many, while -32768.51 lies past its
    // half and goes to -32769.
    const float beyond[] = {32767.5f, 32768.0f, -32768.51f, -32769.0f, 1e20f, -1e20f, 6.7553994e15f, -6.7553994e15f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max()};
    for (float v : beyond) {
        int whole = 77;
        EXPECT_FALSE(wholeIn16Bits(v, whole)) << v;
        EXPECT_EQ(whole, 77) << v;
        bool failed = false;
        roundedOrFailed(v, failed);
        EXPECT_TRUE(failed) << v;
    }
}

TEST(WholeIn16Bits, AgreesWithRoundRealOnManyReals) {
    std::mt19937 random(16);
    // The range runs past both 16-bit limits, so failures are compared as well as values; the
    // fixed seed repeats the same reals on each run.
    std::uniform_real_distribution<float> near(-40000.0f, 40000.0f);
    for (int i = 0; i < 200000; ++i) {
        // Mostly plain reals, now and then an exact half, where the two roundings differ most easily.
        float v = near(random);
        if (i % 4 == 0) v = std::floor(v) + 0.5f;
        bool failed = false;
        const int expected = roundedOrFailed(v, failed);
        // No 16-bit result can equal this, so a success that forgot to store its number would
        // show.
        int whole = -99999;
        ASSERT_EQ(wholeIn16Bits(v, whole), !failed) << v;
        if (!failed) {
            ASSERT_EQ(whole, expected) << v;
        }
    }
}

}  // namespace
