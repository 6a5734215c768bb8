#include "blaster.h"

#include <cctype>

namespace {

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    return value < base ? value : -1;
}

// The value of up to `digits` digits right after the first `letter`, read as far as
// they go (none is 0); -1 when the letter is missing.
int valueAfter(std::string_view text, char letter, int digits, int base) {
    size_t at = text.find(letter);
    if (at == std::string_view::npos) return -1;
    int value = 0;
    for (size_t i = at + 1; i < text.size() && i <= at + static_cast<size_t>(digits); ++i) {
        int d = digitValue(text[i], base);
        if (d < 0) break;
        value = value * base + d;
    }
    return value;
}

}  // namespace

std::optional<BlasterSettings> parseBlaster(std::string_view text) {
    BlasterSettings card;
    card.port = valueAfter(text, 'A', 3, 16);
    card.irq = valueAfter(text, 'I', 1, 10);
    card.dma = valueAfter(text, 'D', 1, 10);
    if (card.port < 0 || card.irq < 0 || card.dma < 0) return std::nullopt;
    return card;
}
