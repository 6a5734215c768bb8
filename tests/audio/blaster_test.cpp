#include "platform/audio/blaster.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    bool installed;
    int port, irq, dma;
};

TEST(Blaster, ReadsTheDigitsAfterTheFirstOfEachLetter) {
    const Case cases[] = {
        {"A220 I7 D1 H5 T6", true, 0x220, 7, 1},
        {"A240 I5 D3", true, 0x240, 5, 3},
        {"T6 D1 I7 A220", true, 0x220, 7, 1},  // any order
        {"A2A0 I7 D1", true, 0x2A0, 7, 1},     // hexadecimal port
        {"A220x I75 D19zz", true, 0x220, 7, 1},  // garbage after the digits ignored
        {"A220 I7 D1 A330 I9 D5", true, 0x220, 7, 1},  // the first of each letter
        {"A220I7D1", true, 0x220, 7, 1},
        {"", false, 0, 0, 0},
        {"I7 D1 H5", false, 0, 0, 0},   // no port
        {"A220 D1", false, 0, 0, 0},    // no IRQ
        {"A220 I7", false, 0, 0, 0},    // no DMA
        // Every letter there: the card is set up, whatever digits follow them.
        {"A22 I7 D1", true, 0x22, 7, 1},
        {"A220 I D1", true, 0x220, 0, 1},
        {"A220 I7 D", true, 0x220, 7, 0},
        {"AG20 I7 D1", true, 0, 7, 1},
        {"a220 i7 d1", false, 0, 0, 0},  // the letters are capitals
    };
    for (const Case& c : cases) {
        std::optional<BlasterSettings> card = parseBlaster(c.text);
        ASSERT_EQ(card.has_value(), c.installed) << c.text;
        if (!card) continue;
        EXPECT_EQ(card->port, c.port) << c.text;
        EXPECT_EQ(card->irq, c.irq) << c.text;
        EXPECT_EQ(card->dma, c.dma) << c.text;
    }
}

}  // namespace
