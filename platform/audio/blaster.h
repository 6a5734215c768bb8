#pragma once
// The sound card's settings from the BLASTER environment text ("A220 I7 D1 H5 T6").
#include <optional>
#include <string_view>

struct BlasterSettings {
    int port = 0;  // from three hexadecimal digits
    int irq = 0;
    int dma = 0;
};

// The port from the three hexadecimal digits after the first "A", the IRQ from the
// digit after the first "I", the DMA channel from the digit after the first "D"; what
// follows each is ignored, and digits that are not there count as 0. nullopt only when
// one of the three letters is missing.
std::optional<BlasterSettings> parseBlaster(std::string_view text);
