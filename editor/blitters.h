#pragma once
// The two fast operations on whole pictures of 64000 bytes.
#include <cstdint>
#include <span>

#include "platform/display.h"
#include "platform/pixel_rows.h"

namespace editor {

// Copies a whole picture; a picture copied onto itself stays as it was.
void copyPicture(const uint8_t* source, uint8_t* destination);

// Draws a SpriteImage (its words as little-endian bytes) with its top-left corner at
// (x, y): pixels of the transparent colour and pixels off the picture are not written.
// An image claiming more pixels than its bytes hold draws what it holds.
void putSprite(uint8_t* destination, std::span<const uint8_t> image, int x, int y, uint8_t transparent);
// The same, in a given way of drawing (the one above is the machine's).
void putSprite(const RowDrawing& drawing, uint8_t* destination, std::span<const uint8_t> image, int x, int y,
               uint8_t transparent);
// putSprite of a sprite that lies partly off the picture or holds fewer pixels than its
// header claims.
void putClippedSprite(const RowDrawing& drawing, uint8_t* destination, std::span<const uint8_t> image, int x, int y,
                      uint8_t transparent);

// Inline, as a room's hundreds of sprites are drawn: most lie wholly on the picture and
// hold all their pixels.
inline void putSprite(const RowDrawing& drawing, uint8_t* destination, std::span<const uint8_t> image, int x, int y,
                      uint8_t transparent) {
    if (image.size() < 4) return;
    const int width = (image[0] | (image[1] << 8)) / 8, height = image[2] | (image[3] << 8);
    if (width > 0 && height > 0 && x >= 0 && y >= 0 && x <= SCREEN_WIDTH - width && y <= SCREEN_HEIGHT - height &&
        static_cast<long long>(width) * height <= static_cast<long long>(image.size()) - 4) {
        drawing.layRows(destination + (y * SCREEN_WIDTH + x), image.data() + 4, width, width, height, transparent);
        return;
    }
    putClippedSprite(drawing, destination, image, x, y, transparent);
}

// The bytes putSprite covers for the image at (x, y), written or left transparent: its
// rectangle on the picture, as far as its bytes go.
long long spriteCoverage(std::span<const uint8_t> image, int x, int y);

}  // namespace editor
