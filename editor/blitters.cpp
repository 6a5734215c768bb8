#include "editor/blitters.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"

namespace editor {

void copyPicture(const uint8_t* source, uint8_t* destination) {
    if (source == destination) return;
    std::memmove(destination, source, SCREEN_BYTES);
}

void putSprite(uint8_t* destination, std::span<const uint8_t> image, int x, int y, uint8_t transparent) {
    if (image.size() < 4) return;
    const int width = (image[0] | (image[1] << 8)) / 8;
    const int height = image[2] | (image[3] << 8);
    if (width <= 0 || height <= 0) return;
    const long long pixelBytes = static_cast<long long>(image.size()) - 4;
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(width, SCREEN_WIDTH - x);
    const int firstRow = std::max(0, -y);
    const int endRow = std::min(height, SCREEN_HEIGHT - y);
    if (firstColumn >= endColumn) return;
    const uint8_t* pixels = image.data() + 4;
    for (int r = firstRow; r < endRow; ++r) {
        const long long rowStart = static_cast<long long>(r) * width;
        if (rowStart + firstColumn >= pixelBytes) return;
        const int columns = static_cast<int>(std::min<long long>(endColumn, pixelBytes - rowStart));
        const uint8_t* source = pixels + rowStart;
        // The offset is summed before it meets the pointer: at the left edge the row's
        // start lies before the picture, and a pointer may not point there.
        const int firstByte = (y + r) * SCREEN_WIDTH + x + firstColumn;
        // A select rather than a branch, so the row runs as vector blends; a transparent
        // pixel writes back the byte that was there.
        uint8_t* target = destination + firstByte;
        const uint8_t* from = source + firstColumn;
        const int count = columns - firstColumn;
        for (int c = 0; c < count; ++c) target[c] = from[c] == transparent ? target[c] : from[c];
    }
}

}  // namespace editor
