/*
 * Keeps the state of a 256-colour VGA screen inside Pc and lets a program change it by port
 * writes, as on the hardware, or through a palette call. The data port gathers three bytes into
 * one colour by an index and a component counter, with a separate pair for reading. Each change to
 * the colours or the mask raises paletteVersion. Polling the status port also moves time on, and
 * expandScreen hands the pixels, palette and mask over to become 32-bit colours.
 */
#include "display.h"

#include <cmath>
#include <cstring>

#include "error.h"
#include "pc.h"
#include "pc_internal.h"

namespace {

inline constexpr uint16_t PORT_PIXEL_MASK = 0x3C6;
inline constexpr uint16_t PORT_READ_INDEX = 0x3C7;
inline constexpr uint16_t PORT_WRITE_INDEX = 0x3C8;
inline constexpr uint16_t PORT_DAC_DATA = 0x3C9;
inline constexpr uint16_t PORT_INPUT_STATUS = 0x3DA;
inline constexpr double RETRACE_RATE = 70.0;
// The share of each refresh the beam spends in vertical retrace.
inline constexpr double RETRACE_SHARE = 0.1;
// On a virtual clock every status poll lets a little time pass, so a loop that waits for
// the retrace ends after a bounded number of polls.
inline constexpr double VIRTUAL_POLL_SECONDS = 1.0 / RETRACE_RATE / 40.0;

// Entries 0..15 are the EGA colours, 16..31 greys and 32..247 nine rows of 24 hues (32 + 9 * 24 =
// 248). The value initialisation of p makes the rest black.
Palette makeStandardPalette() {
    Palette p{};
    const uint8_t ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) p[static_cast<size_t>(i)] = {ega[i][0], ega[i][1], ega[i][2]};
    const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) p[static_cast<size_t>(16 + i)] = {greys[i], greys[i], greys[i]};
    // Three intensities, each in three saturations: five levels from the weakest to the
    // strongest component, walked round the colour wheel in 24 steps.
    const uint8_t levels[9][5] = {{0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                  {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                  {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    int entry = 32;
    for (const auto& l : levels) {
        for (int step = 0; step < 24; ++step) {
            // A side of the wheel takes four steps, and r, g and b are positions in the row l, not
            // intensities. Step 5 of the first row gives side 1 and k 1, so r = 4, g = 0, b = 3:
            // entry 37 becomes {63, 0, 47}.
            int side = step / 4, k = step % 4;
            int r = 0, g = 0, b = 0;
            switch (side) {
                case 0: r = k; g = 0; b = 4; break;      // blue to magenta
                case 1: r = 4; g = 0; b = 4 - k; break;  // magenta to red
                case 2: r = 4; g = k; b = 0; break;      // red to yellow
                case 3: r = 4 - k; g = 4; b = 0; break;  // yellow to green
                case 4: r = 0; g = 4; b = k; break;      // green to cyan
                default: r = 0; g = 4 - k; b = 4; break; // cyan to blue
            }
            p[static_cast<size_t>(entry++)] = {l[r], l[g], l[b]};
        }
    }
    return p;  // 248..255 stay black
}

const Palette STANDARD_PALETTE = makeStandardPalette();

// Retrace is the last tenth of each refresh: at 0.010 s the phase is 0.70 and the answer false, at
// 0.0135 s it is 0.945 and the answer true.
bool inRetrace(double seconds) {
    double phase = seconds * RETRACE_RATE - std::floor(seconds * RETRACE_RATE);
    return phase >= 1.0 - RETRACE_SHARE;
}

}  // namespace

const Palette& standardPalette() { return STANDARD_PALETTE; }

void setGraphicsMode(Pc& pc) {
    std::memset(pc.display.screen.data(), 0, SCREEN_BYTES);
    pc.display.palette = STANDARD_PALETTE;
    pc.display.pixelMask = 255;
    pc.display.dacIndex = 0;
    pc.display.dacComponent = 0;
    pc.display.textMode = false;
    // Raised, not reset, so that a holder of the previous number can tell that the colours
    // changed.
    pc.display.paletteVersion += 1;
    pc.console = ConsoleState{};
}

void outPort(Pc& pc, uint16_t port, uint8_t value) {
    DisplayState& d = pc.display;
    switch (port) {
        case PORT_PIXEL_MASK:
            d.pixelMask = value;
            d.paletteVersion += 1;
            break;
        case PORT_READ_INDEX:
            d.readIndex = value;
            d.readComponent = 0;
            break;
        case PORT_WRITE_INDEX:
            // Setting the index also restarts at red, so a triple cut short does not shift the
            // colours that follow.
            d.dacIndex = value;
            d.dacComponent = 0;
            break;
        case PORT_DAC_DATA: {
            Rgb6& e = d.palette[static_cast<size_t>(d.dacIndex)];
            // Only six bits count: 64 is stored as 0 and 255 as 63. A component takes effect as it
            // is written, without waiting for blue.
            uint8_t v = value & 63;
            if (d.dacComponent == 0) e.r = v;
            else if (d.dacComponent == 1) e.g = v;
            else e.b = v;
            d.paletteVersion += 1;
            if (++d.dacComponent == 3) {
                d.dacComponent = 0;
                d.dacIndex = (d.dacIndex + 1) & 255;
            }
            break;
        }
        default:
            break;  // other ports have nothing attached
    }
}

uint8_t inPort(Pc& pc, uint16_t port) {
    DisplayState& d = pc.display;
    switch (port) {
        case PORT_PIXEL_MASK:
            return d.pixelMask;
        case PORT_DAC_DATA: {
            const Rgb6& e = d.palette[static_cast<size_t>(d.readIndex)];
            uint8_t v = d.readComponent == 0 ? e.r : d.readComponent == 1 ? e.g : e.b;
            if (++d.readComponent == 3) {
                d.readComponent = 0;
                d.readIndex = (d.readIndex + 1) & 255;
            }
            return v;
        }
        case PORT_INPUT_STATUS: {
            if (pc.face->virtualClock) {
                // A poll adds 1/2800 s, so 40 polls span one refresh and about four of them fall
                // in the retrace.
                pc.clock.virtualSeconds += VIRTUAL_POLL_SECONDS;
            } else {
                serviceStep(pc);
                double now = clockSeconds(pc);
                if (!inRetrace(now)) {
                    // Sleep to the next retrace rather than let a waiting loop spin.
                    double next = (std::floor(now * RETRACE_RATE) + 1.0 - RETRACE_SHARE) / RETRACE_RATE;
                    // From now = 0 the next retrace starts at 0.9 / 70 = 0.01286 s. The extra
                    // 0.0001 s aims past that edge, so rounding does not leave the phase just
                    // below 0.9.
                    letTimePass(pc, next - now + 0.0001);
                }
            }
            return inRetrace(clockSeconds(pc)) ? 0x09 : 0x00;
        }
        default:
            return 0xFF;
    }
}

void setPaletteEntry(Pc& pc, int entry, int32_t packed) {
    if (entry < 0 || entry > 255) fail(ERR_ILLEGAL_CALL);
    if (packed == PALETTE_KEEP_ENTRY) return;
    // Refused before the split, since the remainder of a negative number is not positive and would
    // pass the limit of 63.
    if (packed < 0) fail(ERR_ILLEGAL_CALL);
    // 5439 splits into r = 63, g = 21, b = 0. Blue is not reduced modulo 256, so excess high bits
    // push it over 63 and are refused.
    int32_t r = packed % 256, g = (packed / 256) % 256, b = packed / 65536;
    if (r > 63 || g > 63 || b > 63) fail(ERR_ILLEGAL_CALL);
    pc.display.palette[static_cast<size_t>(entry)] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                                     static_cast<uint8_t>(b)};
    pc.display.paletteVersion += 1;
}

const Palette& currentPalette(const Pc& pc) { return pc.display.palette; }

uint8_t* screenPixels(Pc& pc) { return pc.display.screen.data(); }

void presentScreen(Pc& pc) { frameShown(pc); }

void expandScreen(const Pc& pc, uint32_t* rgba, PixelOrder order) {
    const DisplayState& d = pc.display;
    // The view points at Pc's own pixels and palette without copying. The mask goes along
    // separately because palette entries are stored unmasked.
    ScreenView view;
    view.pixels = d.screen.data();
    view.palette = &d.palette;
    view.pixelMask = d.pixelMask;
    expandView(view, rgba, order);
}
