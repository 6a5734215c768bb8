#include "kit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display.h"
#include "error.h"
#include "font8x8.h"
#include "pc_internal.h"
#include "pixel_rows.h"

namespace {

inline constexpr int MAX_LAYERS = 16;

void requireOpen(const Pc& pc) {
    if (!pc.kit.open) fail(ERR_ILLEGAL_CALL);
}

// Notes counted rows in the log a benchmark has set, by their first byte.
[[gnu::noinline]] void noteRowsInLog(Pc& pc, const uint8_t* first, long long count, long long rows) {
    for (int layer = 0; layer <= pc.kit.layerCount; ++layer) {
        const uint8_t* pixels = layerPixels(pc, layer);
        if (first >= pixels && first < pixels + SCREEN_BYTES)
            pc.kit.drawnRows->push_back({layer, static_cast<int>(first - pixels), static_cast<int>(count), static_cast<int>(rows)});
    }
}
inline void noteRows(Pc& pc, const uint8_t* first, long long count, long long rows) {
    if (pc.kit.drawnRows && count > 0 && rows > 0) [[unlikely]]
        noteRowsInLog(pc, first, count, rows);
}

inline void plot(Pc& pc, uint8_t* pixels, long long x, long long y, int colour) {
    KitState& k = pc.kit;
    if (x < k.clipX1 || x > k.clipX2 || y < k.clipY1 || y > k.clipY2) return;
    pixels[y * SCREEN_WIDTH + x] = static_cast<uint8_t>(colour);
    ++k.bytesDrawn;
    noteRows(pc, pixels + y * SCREEN_WIDTH + x, 1, 1);
}

// The rows and columns of a text's characters, eight columns by eight rows each, that lie
// inside the clip box (none: zero or fewer of either).
struct Coverage {
    long long top, left, rows, columns;
};
inline Coverage textCoverage(const KitState& k, long long x, long long y, long long length) {
    const long long top = std::max<long long>(y, k.clipY1), left = std::max<long long>(x, k.clipX1);
    return {top, left, std::min<long long>(y + 7, k.clipY2) - top + 1, std::min<long long>(x + 8 * length - 1, k.clipX2) - left + 1};
}
inline uint64_t coveredBytes(const Coverage& c) {
    return c.rows > 0 && c.columns > 0 ? static_cast<uint64_t>(c.rows * c.columns) : 0;
}
// Notes them in the log, as rows.
[[gnu::noinline]] void noteCoverage(Pc& pc, const uint8_t* pixels, const Coverage& c) {
    if (c.rows > 0 && c.columns > 0) noteRows(pc, pixels + c.top * SCREEN_WIDTH + c.left, c.columns, c.rows);
}

// The character of a text at column `column` of it (from left of the text on), a whole
// division by eight that takes negative columns to the character before the text.
inline long long characterAt(long long column) { return column >> 3; }

// A text at (x, y), and when `shadowed` the same text at (shadowX, shadowY) under it, at
// most one character apart: drawn in one pass over the box the two cover in the clip box.
// The kit and the layer are known good here.
[[gnu::always_inline]] inline void inkTextOn(Pc& pc, uint8_t* pixels, long long x, long long y, std::string_view text,
                                             int colour, bool shadowed, long long shadowX, long long shadowY,
                                             int shadowColour) {
    KitState& k = pc.kit;
    const auto length = static_cast<long long>(text.size());
    if (length == 0) return;
    // The rows first: many a scrolling line lies wholly above or below its box.
    const long long top = shadowed ? std::min(y, shadowY) : y, bottom = (shadowed ? std::max(y, shadowY) : y) + 7;
    const long long boxTop = std::max<long long>(top, k.clipY1), boxBottom = std::min<long long>(bottom, k.clipY2);
    if (boxTop > boxBottom) return;
    const long long left = shadowed ? std::min(x, shadowX) : x;
    const long long right = (shadowed ? std::max(x, shadowX) : x) + 8 * length - 1;
    const long long boxLeft = std::max<long long>(left, k.clipX1), boxRight = std::min<long long>(right, k.clipX2);
    if (boxLeft > boxRight) return;
    const Coverage line = textCoverage(k, x, y, length);
    const Coverage shadow = shadowed ? textCoverage(k, shadowX, shadowY, length) : Coverage{0, 0, 0, 0};
    k.bytesDrawn += coveredBytes(line) + coveredBytes(shadow);
    if (k.drawnRows) [[unlikely]] {
        noteCoverage(pc, pixels, line);
        noteCoverage(pc, pixels, shadow);
    }
    // The characters that reach the box's columns from either place.
    long long first = std::max(0LL, characterAt(boxLeft - x)), last = std::min(length - 1, characterAt(boxRight - x));
    if (shadowed) {
        first = std::min(first, std::max(0LL, characterAt(boxLeft - shadowX)));
        last = std::max(last, std::min(length - 1, characterAt(boxRight - shadowX)));
    }
    TextRun run;
    run.chars = reinterpret_cast<const uint8_t*>(text.data()) + first;
    run.count = static_cast<int>(last - first + 1);
    run.lineColumn = static_cast<int>(boxLeft - x - 8 * first);
    run.lineRow = static_cast<int>(boxTop - y);
    run.colour = static_cast<uint8_t>(colour);
    run.shadowed = shadowed;
    run.kept = k.keptGlyphs.get();
    if (shadowed) {
        run.shadowColumn = static_cast<int>(boxLeft - shadowX - 8 * first);
        run.shadowRow = static_cast<int>(boxTop - shadowY);
        run.shadowColour = static_cast<uint8_t>(shadowColour);
    }
    k.rows->inkText(pixels + boxTop * SCREEN_WIDTH + boxLeft, static_cast<int>(boxRight - boxLeft + 1),
                    static_cast<int>(boxBottom - boxTop + 1), run);
}

void drawText(Pc& pc, int layer, long long x, long long y, std::string_view text, int colour, bool shadowed,
              long long shadowX, long long shadowY, int shadowColour) {
    requireOpen(pc);
    inkTextOn(pc, layerPixels(pc, layer), x, y, text, colour, shadowed, shadowX, shadowY, shadowColour);
}

// A shadow further than a character from its text is drawn as a print of its own.
inline bool shadowNear(long long x, long long y, long long shadowX, long long shadowY) {
    return std::llabs(shadowX - x) <= 8 && std::llabs(shadowY - y) <= 8;
}

}  // namespace

int16_t kitInit(Pc& pc, int layerCount, int soundSlots) {
    if (layerCount < 0 || layerCount > MAX_LAYERS || soundSlots < 0) return 1;
    KitState& k = pc.kit;
    k.open = true;
    k.layerCount = layerCount;
    k.layers.assign(static_cast<size_t>(layerCount) + 1, {});
    for (int i = 1; i <= layerCount; ++i) k.layers[static_cast<size_t>(i)].assign(SCREEN_BYTES, 0);
    k.clipX1 = 0;
    k.clipY1 = 0;
    k.clipX2 = SCREEN_WIDTH - 1;
    k.clipY2 = SCREEN_HEIGHT - 1;
    k.keyboardInstalled = false;
    k.bytesDrawn = 0;
    k.rows = &machineRowDrawing();
    if (!k.keptGlyphs) k.keptGlyphs = std::make_shared<KeptGlyphs>();
    initSoundSlots(pc, soundSlots);
    return 0;
}

void kitClose(Pc& pc) {
    if (!pc.kit.open) return;
    removeSound(pc);
    pc.kit.keyboardInstalled = false;
    pc.kit.layers.clear();
    pc.kit.layerCount = 0;
    pc.kit.open = false;
}

uint8_t* layerPixels(Pc& pc, int layer) {
    if (layer == SCREEN_LAYER) return pc.display.screen.data();
    if (!pc.kit.open || layer < 1 || layer > pc.kit.layerCount) fail(ERR_ILLEGAL_CALL);
    return pc.kit.layers[static_cast<size_t>(layer)].data();
}

void copyLayer(Pc& pc, int source, int destination) {
    requireOpen(pc);
    const uint8_t* from = layerPixels(pc, source);
    uint8_t* to = layerPixels(pc, destination);
    if (from != to) {
        std::memcpy(to, from, SCREEN_BYTES);
        pc.kit.bytesDrawn += SCREEN_BYTES;
        noteRows(pc, to, SCREEN_BYTES, 1);
    }
    if (destination == SCREEN_LAYER) frameShown(pc);
}

void clearLayer(Pc& pc, int layer, uint8_t colour) {
    requireOpen(pc);
    std::memset(layerPixels(pc, layer), colour, SCREEN_BYTES);
    pc.kit.bytesDrawn += SCREEN_BYTES;
    noteRows(pc, layerPixels(pc, layer), SCREEN_BYTES, 1);
}

uint64_t kitBytesDrawn(const Pc& pc) { return pc.kit.bytesDrawn; }

void logDrawnRows(Pc& pc, std::vector<DrawnRows>* log) { pc.kit.drawnRows = log; }

namespace {

// The end of an image whose words stop inside it: part of one row.
[[gnu::noinline]] void layPartRow(Pc& pc, uint8_t* out, const uint8_t* in, long long count) {
    pc.kit.rows->layRows(out, in, static_cast<int>(count), 0, 1, 0);
    pc.kit.bytesDrawn += static_cast<uint64_t>(count);
    noteRows(pc, out, count, 1);
}

// put, once the kit and the layer are known good.
inline void layImage(Pc& pc, uint8_t* pixels, long long left, long long top, std::span<const uint16_t> image) {
    KitState& k = pc.kit;
    if (image.size() < 2) return;
    const long long width = image[0] / 8, height = image[1];
    if (width <= 0 || height <= 0) return;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(image.data() + 2);
    const long long available = static_cast<long long>(image.size() - 2) * 2;
    // Most images lie wholly inside the box and hold all their pixels.
    if (left >= k.clipX1 && left + width - 1 <= k.clipX2 && top >= k.clipY1 && top + height - 1 <= k.clipY2 &&
        width * height <= available) {
        k.rows->layRows(pixels + (top * SCREEN_WIDTH + left), source, static_cast<int>(width), static_cast<int>(width),
                        static_cast<int>(height), 0);
        k.bytesDrawn += static_cast<uint64_t>(width * height);
        noteRows(pc, pixels + (top * SCREEN_WIDTH + left), width, height);
        return;
    }
    const long long firstRow = std::max(0LL, k.clipY1 - top), lastRow = std::min(height - 1, k.clipY2 - top);
    const long long firstColumn = std::max(0LL, k.clipX1 - left), lastColumn = std::min(width - 1, k.clipX2 - left);
    if (firstRow > lastRow || firstColumn > lastColumn) return;
    // The words hold their pixels low byte first, as this host's memory does, so the
    // pixels are read as bytes; a header promising more than the span holds draws only
    // the bytes there are: the rows it holds whole, then perhaps part of one more.
    const long long start = firstRow * width + firstColumn, columns = lastColumn - firstColumn + 1;
    if (start >= available) return;
    const long long rows = lastRow - firstRow + 1;
    // A division only for an image cut short (it costs more than the rest of the clipping).
    const long long held = available - start;
    const bool holdsAll = (rows - 1) * width + columns <= held;
    const long long wholeRows = holdsAll ? rows : held < columns ? 0 : (held - columns) / width + 1;
    uint8_t* out = pixels + ((top + firstRow) * SCREEN_WIDTH + left + firstColumn);
    k.rows->layRows(out, source + start, static_cast<int>(columns), static_cast<int>(width), static_cast<int>(wholeRows), 0);
    k.bytesDrawn += static_cast<uint64_t>(wholeRows * columns);
    noteRows(pc, out, columns, wholeRows);
    if (holdsAll) return;
    const long long partStart = start + wholeRows * width;
    if (wholeRows < rows && partStart < available)
        layPartRow(pc, out + wholeRows * SCREEN_WIDTH, source + partStart, available - partStart);
}

}  // namespace

void put(Pc& pc, int layer, int x, int y, std::span<const uint16_t> image) {
    requireOpen(pc);
    layImage(pc, layerPixels(pc, layer), x, y, image);
}

void putImages(Pc& pc, int layer, std::span<const PlacedImage> images) {
    requireOpen(pc);
    uint8_t* pixels = layerPixels(pc, layer);
    for (const PlacedImage& placed : images) layImage(pc, pixels, placed.x, placed.y, placed.image);
}

void line(Pc& pc, int layer, int x1, int y1, int x2, int y2, int colour) {
    requireOpen(pc);
    uint8_t* pixels = layerPixels(pc, layer);
    KitState& k = pc.kit;
    if (y1 == y2) {  // a row of pixels, clipped once
        if (y1 < k.clipY1 || y1 > k.clipY2) return;
        const int from = std::max(std::min(x1, x2), k.clipX1), to = std::min(std::max(x1, x2), k.clipX2);
        if (from > to) return;
        std::memset(pixels + y1 * SCREEN_WIDTH + from, colour, static_cast<size_t>(to - from + 1));
        k.bytesDrawn += static_cast<uint64_t>(to - from + 1);
        noteRows(pc, pixels + y1 * SCREEN_WIDTH + from, to - from + 1, 1);
        return;
    }
    if (x1 == x2) {  // a column of pixels, clipped once
        if (x1 < k.clipX1 || x1 > k.clipX2) return;
        const int from = std::max(std::min(y1, y2), k.clipY1), to = std::min(std::max(y1, y2), k.clipY2);
        // Four rows a round: the loop, not the stores, bounded a column's pace.
        uint8_t* at = pixels + from * SCREEN_WIDTH + x1;
        const auto c = static_cast<uint8_t>(colour);
        int left = to - from + 1;
        for (; left >= 4; left -= 4, at += 4 * SCREEN_WIDTH)
            at[0] = c, at[SCREEN_WIDTH] = c, at[2 * SCREEN_WIDTH] = c, at[3 * SCREEN_WIDTH] = c;
        for (; left > 0; --left, at += SCREEN_WIDTH) *at = c;
        if (from <= to) k.bytesDrawn += static_cast<uint64_t>(to - from + 1);
        if (from <= to) noteRows(pc, pixels + from * SCREEN_WIDTH + x1, 1, to - from + 1);
        return;
    }
    // Bresenham over 64-bit steps, so far-away end points cannot overflow.
    long long dx = std::llabs(static_cast<long long>(x2) - x1), dy = -std::llabs(static_cast<long long>(y2) - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long long error = dx + dy;
    long long x = x1, y = y1;
    for (;;) {
        if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT)
            plot(pc, pixels, x, y, colour);
        if (x == x2 && y == y2) break;
        // Once the line has left the screen for good, nothing more can be drawn.
        if ((sx > 0 && x >= SCREEN_WIDTH && dx > 0) || (sx < 0 && x < 0 && dx > 0) ||
            (sy > 0 && y >= SCREEN_HEIGHT && dy < 0) || (sy < 0 && y < 0 && dy < 0))
            break;
        long long e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void print(Pc& pc, int layer, int x, int y, std::string_view text, int colour) {
    drawText(pc, layer, x, y, text, colour, false, 0, 0, 0);
}

void printShadowed(Pc& pc, int layer, int x, int y, int shadowX, int shadowY, std::string_view text, int colour,
                   int shadowColour) {
    if (!shadowNear(x, y, shadowX, shadowY)) {
        print(pc, layer, shadowX, shadowY, text, shadowColour);
        print(pc, layer, x, y, text, colour);
        return;
    }
    drawText(pc, layer, x, y, text, colour, true, shadowX, shadowY, shadowColour);
}

namespace {

// inkTextOn for a text whose shadow lies right of and below it, within a character (the
// title's lines): the box the two cover starts at the text and ends at the shadow, which
// leaves out half the clipping. Where the rows are logged, inkTextOn notes them.
[[gnu::always_inline]] inline void inkTextShadowedDownRight(Pc& pc, uint8_t* pixels, const PlacedText& t) {
    KitState& k = pc.kit;
    const auto length = static_cast<long long>(t.text.size());
    const long long x = t.x, y = t.y, shadowX = t.shadowX, shadowY = t.shadowY;
    if (length == 0) return;
    const long long boxTop = std::max<long long>(y, k.clipY1), boxBottom = std::min<long long>(shadowY + 7, k.clipY2);
    if (boxTop > boxBottom) return;
    const long long lineRight = x + 8 * length - 1;
    const long long boxLeft = std::max<long long>(x, k.clipX1), boxRight = std::min<long long>(shadowX - x + lineRight, k.clipX2);
    if (boxLeft > boxRight) return;
    k.bytesDrawn += coveredBytes(textCoverage(k, x, y, length)) + coveredBytes(textCoverage(k, shadowX, shadowY, length));
    // The shadow reaches the first character from further left, the text the last from
    // further right.
    const long long first = std::max(0LL, characterAt(boxLeft - shadowX)), last = std::min(length - 1, characterAt(boxRight - x));
    TextRun run;
    run.chars = reinterpret_cast<const uint8_t*>(t.text.data()) + first;
    run.count = static_cast<int>(last - first + 1);
    run.lineColumn = static_cast<int>(boxLeft - x - 8 * first);
    run.lineRow = static_cast<int>(boxTop - y);
    run.colour = static_cast<uint8_t>(t.colour);
    run.shadowed = true;
    run.kept = k.keptGlyphs.get();
    run.shadowColumn = static_cast<int>(boxLeft - shadowX - 8 * first);
    run.shadowRow = static_cast<int>(boxTop - shadowY);
    run.shadowColour = static_cast<uint8_t>(t.shadowColour);
    k.rows->inkText(pixels + boxTop * SCREEN_WIDTH + boxLeft, static_cast<int>(boxRight - boxLeft + 1),
                    static_cast<int>(boxBottom - boxTop + 1), run);
}

}  // namespace

void printTexts(Pc& pc, int layer, std::span<const PlacedText> texts) {
    requireOpen(pc);
    uint8_t* pixels = layerPixels(pc, layer);
    KeptGlyphs* kept = pc.kit.keptGlyphs.get();
    for (const PlacedText& t : texts) {
        // The next text's characters, and where its glyphs would be kept, asked for early:
        // they are found there while this one is drawn.
        if (&t + 1 != texts.data() + texts.size()) {
            const auto* next = reinterpret_cast<const uint8_t*>((&t + 1)->text.data());
            __builtin_prefetch(next);
            if (kept) __builtin_prefetch(&kept->tags[keptSetOf(next)]);
        }
        const long long right = static_cast<long long>(t.shadowX) - t.x, down = static_cast<long long>(t.shadowY) - t.y;
        if (t.shadowed && right >= 0 && right <= 8 && down >= 0 && down <= 8 && !pc.kit.drawnRows) [[likely]] {
            inkTextShadowedDownRight(pc, pixels, t);
            continue;
        }
        if (t.shadowed && shadowNear(t.x, t.y, t.shadowX, t.shadowY)) {
            inkTextOn(pc, pixels, t.x, t.y, t.text, t.colour, true, t.shadowX, t.shadowY, t.shadowColour);
            continue;
        }
        if (t.shadowed) inkTextOn(pc, pixels, t.shadowX, t.shadowY, t.text, t.shadowColour, false, 0, 0, 0);
        inkTextOn(pc, pixels, t.x, t.y, t.text, t.colour, false, 0, 0, 0);
    }
}

void setClipBox(Pc& pc, int x1, int y1, int x2, int y2) {
    KitState& k = pc.kit;
    k.clipX1 = std::clamp(std::min(x1, x2), 0, SCREEN_WIDTH);
    k.clipX2 = std::clamp(std::max(x1, x2), -1, SCREEN_WIDTH - 1);
    k.clipY1 = std::clamp(std::min(y1, y2), 0, SCREEN_HEIGHT);
    k.clipY2 = std::clamp(std::max(y1, y2), -1, SCREEN_HEIGHT - 1);
}

void setPixel(Pc& pc, int layer, int x, int y, int colour) {
    requireOpen(pc);
    plot(pc, layerPixels(pc, layer), x, y, colour);
}

void setPixels(Pc& pc, int layer, std::span<const PlacedPixel> points) {
    requireOpen(pc);
    uint8_t* pixels = layerPixels(pc, layer);
    // The box and the count held apart from the kit's state, which a pixel's store could
    // otherwise be taken to change.
    KitState& k = pc.kit;
    const int x1 = k.clipX1, x2 = k.clipX2, y1 = k.clipY1, y2 = k.clipY2;
    uint64_t drawn = 0;
    // Without a log, nothing is asked of the kit's state inside the loop: every pixel's
    // store could otherwise change it, and it would be read again for each.
    const bool logged = k.drawnRows != nullptr;
    for (const PlacedPixel& p : points) {
        if (p.x < x1 || p.x > x2 || p.y < y1 || p.y > y2) continue;
        pixels[p.y * SCREEN_WIDTH + p.x] = static_cast<uint8_t>(p.colour);
        ++drawn;
        if (logged) [[unlikely]] noteRowsInLog(pc, pixels + p.y * SCREEN_WIDTH + p.x, 1, 1);
    }
    k.bytesDrawn += drawn;
}

void installKeyboard(Pc& pc) {
    requireOpen(pc);
    pc.kit.keyboardInstalled = true;
}

void removeKeyboard(Pc& pc) { pc.kit.keyboardInstalled = false; }

int16_t keyDown(Pc& pc, int scanCode) {
    serviceStep(pc);
    if (scanCode < 0 || scanCode > 127) return 0;
    const KeyboardState& k = pc.keyboard;
    return k.held[static_cast<size_t>(scanCode)] || k.padHolds[static_cast<size_t>(scanCode)] > 0 ? -1 : 0;
}
