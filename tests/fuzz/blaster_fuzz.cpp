// Random "BLASTER" texts: the card's settings are taken from their letters' digits, within
// what three hexadecimal digits and one decimal digit can say, and only when all three
// letters are there.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/audio/blaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text = inputBytes(bytes, size);
    const auto card = parseBlaster(text);
    const bool letters = text.find('A') != std::string::npos && text.find('I') != std::string::npos &&
                         text.find('D') != std::string::npos;
    require(card.has_value() == letters, "a card exactly when its three letters are there");
    if (!card) return 0;
    require(card->port >= 0 && card->port <= 0xFFF, "the port within three hexadecimal digits");
    require(card->irq >= 0 && card->irq <= 9 && card->dma >= 0 && card->dma <= 9, "IRQ and DMA within one digit");
    return 0;
}
