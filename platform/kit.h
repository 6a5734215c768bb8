#pragma once
// The game kit: off-screen layers, drawing, the held-key table and the sound slots.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Pc;

inline constexpr int SCREEN_LAYER = 0;
inline constexpr int WORK_LAYER = 1;
inline constexpr int BACKGROUND_LAYER = 2;

// Sets up layers 1..layerCount beside the screen and soundSlots empty sound slots.
int16_t kitInit(Pc& pc, int layerCount, int soundSlots);
// Releases the kit (layers, keyboard handler, sound); drawing afterwards is refused.
void kitClose(Pc& pc);

// Pixels of a layer (0 is the visible screen). Raises "Illegal function call" for a
// layer that does not exist.
uint8_t* layerPixels(Pc& pc, int layer);

// Whole-layer copy; a copy to SCREEN_LAYER shows a frame.
void copyLayer(Pc& pc, int source, int destination);
void clearLayer(Pc& pc, int layer, uint8_t colour = 0);

// Draws a SpriteImage (width*8, height, pixels two per word, low byte first) with its
// top-left at (x, y): colour 0 transparent, clipped to the clip box. An image of width
// or height 0 draws nothing; words past the span's end are never read.
void put(Pc& pc, int layer, int x, int y, std::span<const uint16_t> image);
// An image and the place of its top-left corner.
struct PlacedImage {
    std::span<const uint16_t> image;
    int x = 0, y = 0;
};
// put of each image in turn, later ones over earlier ones.
void putImages(Pc& pc, int layer, std::span<const PlacedImage> images);

// Every pixel of the line between the two end points, both included, clipped.
void line(Pc& pc, int layer, int x1, int y1, int x2, int y2, int colour);

// Text in the 8 x 8 code page 437 font, top-left at (x, y), 8 pixels a character; only
// the glyphs' pixels are painted; clipped.
void print(Pc& pc, int layer, int x, int y, std::string_view text, int colour);
// The text with its shadow under it: exactly print at (shadowX, shadowY) in shadowColour,
// then print at (x, y) in colour; in one pass when the two lie within a character.
void printShadowed(Pc& pc, int layer, int x, int y, int shadowX, int shadowY, std::string_view text, int colour,
                   int shadowColour);
// One text of printTexts: print at (x, y) in colour, under it its shadow as printShadowed
// draws it when `shadowed`.
struct PlacedText {
    std::string_view text;
    int x = 0, y = 0, colour = 0;
    bool shadowed = false;
    int shadowX = 0, shadowY = 0, shadowColour = 0;
};
// Each text in turn as print or printShadowed draws it, the clip box and the layer taken
// once. A layer refused is refused before any text is drawn.
void printTexts(Pc& pc, int layer, std::span<const PlacedText> texts);

// The bytes the drawing operations have covered since kitInit, inside the clip box: a
// layer copied or cleared, an image's rectangle (as far as its words go), a character's
// eight rows of eight, a line's or a single pixel. The honest size of a copy to compare
// the drawing with.
uint64_t kitBytesDrawn(const Pc& pc);
// The places kitBytesDrawn counts, while a log is set (null stops it): `rows` rows of
// `count` bytes, 320 apart, from byte `offset` of the layer on. Benchmarks copy the same
// rows plainly, the floor of drawing those bytes laid out as the drawing lays them.
struct DrawnRows {
    int layer, offset, count, rows;
};
void logDrawnRows(Pc& pc, std::vector<DrawnRows>* log);

// Limits pixels, images and text to the box, both edges included; corners in any order.
void setClipBox(Pc& pc, int x1, int y1, int x2, int y2);
void setPixel(Pc& pc, int layer, int x, int y, int colour);
struct PlacedPixel {
    int x, y, colour;
};
// setPixel of each in turn.
void setPixels(Pc& pc, int layer, std::span<const PlacedPixel> points);

// The held-key table by PC scan code. While installed, key presses do not reach the
// keyboard buffer. A second installation is ignored.
void installKeyboard(Pc& pc);
void removeKeyboard(Pc& pc);
int16_t keyDown(Pc& pc, int scanCode);  // -1 while held, else 0

// Sound: port, irq and dma of -1 are taken from the BLASTER text (port from the three
// hex digits after the first "A", irq from the digit after the first "I", dma from
// the digit after the first "D"); a missing text or letter installs nothing.
int16_t installSound(Pc& pc, int voices, int port, int irq, int dma);
// Loads a WAV file (DOS name) into a slot; a missing or unreadable file leaves it silent.
int16_t loadSound(Pc& pc, int slot, const std::string& dosName);
// Starts a slot on a voice from its beginning, replacing what the voice played.
void playSound(Pc& pc, int slot, int voice, bool repeat);
void removeSound(Pc& pc);
