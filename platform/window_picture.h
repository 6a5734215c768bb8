#pragma once
// A window's picture kept beside what it shows, so a present draws only what changed
// since the last one: the changed spans of each row, expanded through the palette
// straight into the scaled picture, and for the host to show a few rectangles
// around them. A new palette, mode, paused mark or place draws it all again.
// The window faces use it; it knows nothing of their libraries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "face.h"
#include "picture_rows.h"

// 32-bit pixels to draw into: pixels points at the pixel (originX, originY) of the
// target, so a face may hand over only the part it has (a texture's locked rectangle).
struct PictureTarget {
    uint8_t* pixels = nullptr;
    size_t pitch = 0;  // bytes from one row to the next
    int originX = 0, originY = 0;
};

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};

// A rectangle for the host still growing, with its place and area in the target.
struct GrowingRect {
    PictureRect source;
    int left = 0, top = 0, right = 0, bottom = 0, area = 0;
};

struct WindowPicture {
    // What is shown: the screen and everything else its pixels depend on.
    std::vector<uint8_t> screen = std::vector<uint8_t>(SCREEN_BYTES, 0);
    bool valid = false;
    bool textMode = false, paused = false;
    uint32_t textVersion = 0;
    Palette palette{};
    uint8_t pixelMask = 255;
    uint32_t colours[256] = {};
    PixelOrder order = PixelOrder::ARGB_WORDS;
    // Where: the target's size, the fit in it, and the source's columns and rows as the
    // target's (one entry more than the source has; clipped to the target).
    int targetWidth = 0, targetHeight = 0;
    PictureFit fit;
    int sourceWidth = 0, sourceHeight = 0;
    std::vector<int> columns, rows;
    int evenColumns = 0;    // every source column this many target columns wide, or 0
    int widestColumn = 0;   // unclipped and at most one wider than the narrowest, or 0
    // What the last look found: the rectangles around what changed (for a host to show,
    // or to draw whole), the changed spans inside them (rows of height 1), or the whole
    // picture (then both are all of it).
    std::vector<PictureRect> changed;
    std::vector<PictureRect> spans;
    bool whole = false;
    std::vector<GrowingRect> open;  // while changes are looked for
    // The inner loops; null for the machine's fastest (tests try each).
    const PictureRows* ways = nullptr;
    // Target pixels written so far (for benchmarks).
    uint64_t pixelsWritten = 0;
    std::vector<uint32_t> row = std::vector<uint32_t>(TEXT_SCREEN_WIDTH);
};

// Compares the view with what is shown and keeps it as shown; afterwards changed and
// spans hold what to draw, and whole says that everything is, the bars around the fit
// too. redrawAll asks for everything (the host lost or exposed the picture). False
// when nothing changed.
bool findChanges(WindowPicture& picture, const ScreenView& view, int targetWidth, int targetHeight,
                 const PictureFit& fit, PixelOrder order, bool redrawAll);
// Draws one source rectangle of the view, scaled by the fit, into the target.
void drawPictureRect(WindowPicture& picture, const ScreenView& view, const PictureRect& source,
                     const PictureTarget& target);
// Draws the changed spans: for a target that holds what was shown around them.
void drawPictureSpans(WindowPicture& picture, const ScreenView& view, const PictureTarget& target);
// Paints the target outside the fit black.
void drawPictureBars(WindowPicture& picture, const PictureTarget& target);
// Where a source rectangle lands in the target (clipped to it; empty when it shows nowhere).
PictureRect targetRect(const WindowPicture& picture, const PictureRect& source);
// All of it for a target that holds the whole picture as shown: findChanges, the spans,
// and the bars when whole. False when nothing changed.
bool updatePicture(WindowPicture& picture, const ScreenView& view, const PictureTarget& target, int targetWidth,
                   int targetHeight, const PictureFit& fit, PixelOrder order, bool redrawAll);
