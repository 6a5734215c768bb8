#pragma once
// The two fast operations on whole pictures of 64000 bytes.
#include <cstdint>
#include <span>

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

// The bytes putSprite covers for the image at (x, y), written or left transparent: its
// rectangle on the picture, as far as its bytes go.
long long spriteCoverage(std::span<const uint8_t> image, int x, int y);

}  // namespace editor
