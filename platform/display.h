#pragma once
// The VGA 320 x 200 x 256 mode: the visible screen, the palette and its ports.
#include <array>
#include <cstdint>

struct Pc;

inline constexpr int SCREEN_WIDTH = 320;
inline constexpr int SCREEN_HEIGHT = 200;
inline constexpr int SCREEN_BYTES = 64000;

struct Rgb6 {  // one palette entry, each component 0..63
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb6&) const = default;
};
using Palette = std::array<Rgb6, 256>;

// Switches into the 256-colour mode: clears the screen and loads the standard palette.
void setGraphicsMode(Pc& pc);

// The standard 256-colour palette loaded on entering the mode.
const Palette& standardPalette();

// Port I/O: 3C6h pixel mask, 3C8h write index, 3C9h data (three writes per entry,
// the index then advances; only the low 6 bits count). 3DAh bit 3 reads the vertical
// retrace, 70 times a second on the PC's clock.
void outPort(Pc& pc, uint16_t port, uint8_t value);
uint8_t inPort(Pc& pc, uint16_t port);

// The display's palette service: one entry from red + 256 * green + 65536 * blue.
// PALETTE_KEEP_ENTRY leaves the entry as it is; a component over 63 or another negative
// value is refused with "Illegal function call".
inline constexpr int32_t PALETTE_KEEP_ENTRY = -1;
void setPaletteEntry(Pc& pc, int entry, int32_t packed);

const Palette& currentPalette(const Pc& pc);

// The visible screen's 64000 bytes (the kit's layer 0).
uint8_t* screenPixels(Pc& pc);

// Shows what the screen holds as one frame, for programs that draw on the screen
// themselves rather than copying a kit layer to it.
void presentScreen(Pc& pc);
