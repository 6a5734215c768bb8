#include "editor/blitters.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"

namespace editor {
namespace {

// The part of an image that lands on the picture: rows firstRow..endRow - 1, columns
// firstColumn..endColumn - 1, the last row perhaps cut short where the image's bytes end.
struct SpriteClip {
    int width = 0, firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;
    long long pixelBytes = 0;
    bool empty() const { return firstRow >= endRow || firstColumn >= endColumn; }
};

SpriteClip clipSprite(std::span<const uint8_t> image, int x, int y) {
    SpriteClip c;
    if (image.size() < 4) return c;
    c.width = (image[0] | (image[1] << 8)) / 8;
    const int height = image[2] | (image[3] << 8);
    if (c.width <= 0 || height <= 0) return c;
    c.pixelBytes = static_cast<long long>(image.size()) - 4;
    c.firstColumn = std::max(0, -x);
    c.endColumn = std::min(c.width, SCREEN_WIDTH - x);
    c.firstRow = std::max(0, -y);
    c.endRow = std::min(height, SCREEN_HEIGHT - y);
    return c;
}

}  // namespace

void copyPicture(const uint8_t* source, uint8_t* destination) {
    if (source == destination) return;
    std::memmove(destination, source, SCREEN_BYTES);
}

void putSprite(uint8_t* destination, std::span<const uint8_t> image, int x, int y, uint8_t transparent) {
    putSprite(machineRowDrawing(), destination, image, x, y, transparent);
}

void putClippedSprite(const RowDrawing& drawing, uint8_t* destination, std::span<const uint8_t> image, int x, int y,
                      uint8_t transparent) {
    const SpriteClip clip = clipSprite(image, x, y);
    if (clip.empty()) return;
    // The rows the image's bytes hold whole, then perhaps part of one more.
    const long long start = static_cast<long long>(clip.firstRow) * clip.width + clip.firstColumn;
    const long long columns = clip.endColumn - clip.firstColumn, rows = clip.endRow - clip.firstRow;
    if (start >= clip.pixelBytes) return;
    const long long left = clip.pixelBytes - start;
    // A division only for an image cut short (it costs more than the rest of the clipping).
    const bool holdsAll = (rows - 1) * clip.width + columns <= left;
    const long long wholeRows = holdsAll ? rows : left < columns ? 0 : (left - columns) / clip.width + 1;
    // The offset is summed before it meets the pointer: at the left edge the row's start
    // lies before the picture, and a pointer may not point there.
    uint8_t* out = destination + ((y + clip.firstRow) * SCREEN_WIDTH + x + clip.firstColumn);
    const uint8_t* in = image.data() + 4 + start;
    drawing.layRows(out, in, static_cast<int>(columns), clip.width, static_cast<int>(wholeRows), transparent);
    const long long partStart = wholeRows * clip.width;
    if (wholeRows < rows && partStart < left)
        drawing.layRows(out + wholeRows * SCREEN_WIDTH, in + partStart, static_cast<int>(left - partStart), 0, 1, transparent);
}

long long spriteCoverage(std::span<const uint8_t> image, int x, int y) {
    const SpriteClip clip = clipSprite(image, x, y);
    long long covered = 0;
    for (int r = clip.firstRow; r < clip.endRow && !clip.empty(); ++r) {
        const long long rowStart = static_cast<long long>(r) * clip.width;
        covered += std::max(0LL, std::min<long long>(clip.endColumn, clip.pixelBytes - rowStart) - clip.firstColumn);
    }
    return covered;
}

}  // namespace editor
