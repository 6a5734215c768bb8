// Drawing only what changed into a window's scaled picture.
#include "window_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// What one more rectangle costs the host (a request, its clipping, a copy begun), in
// target pixels copied: rectangles are joined when that wastes no more pixels than
// this. Measured on an X server, a rectangle costs about what 1000 to 2000 pixels do.
constexpr int RECT_COST = 1000;
// Within a row, changes this many groups of eight pixels apart or fewer are drawn as
// one span.
constexpr int SPAN_GAP = 1;
// Rows compared at once before looking at each.
constexpr int BAND_ROWS = 8;

// First target pixel of each source one (nearest: target t shows source t * s / size),
// offset by the fit and clipped to the target.
void mapAxis(std::vector<int>& map, int source, int offset, int size, int limit) {
    map.resize(static_cast<size_t>(source) + 1);
    for (int i = 0; i <= source; ++i) {
        long long first = size > 0 ? (static_cast<long long>(i) * size + source - 1) / source : 0;
        map[static_cast<size_t>(i)] = static_cast<int>(std::clamp<long long>(offset + first, 0, limit));
    }
}

void placeIn(WindowPicture& p, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
             const PictureFit& fit) {
    p.sourceWidth = sourceWidth;
    p.sourceHeight = sourceHeight;
    p.targetWidth = targetWidth;
    p.targetHeight = targetHeight;
    p.fit = fit;
    mapAxis(p.columns, sourceWidth, fit.x, fit.width, targetWidth);
    mapAxis(p.rows, sourceHeight, fit.y, fit.height, targetHeight);
    int narrowest = 1 << 30, widest = 0;
    for (int x = 0; x < sourceWidth; ++x) {
        const int w = p.columns[static_cast<size_t>(x) + 1] - p.columns[static_cast<size_t>(x)];
        narrowest = std::min(narrowest, w);
        widest = std::max(widest, w);
    }
    const bool clipped = fit.x < 0 || fit.x + fit.width > targetWidth;
    p.evenColumns = narrowest == widest && !clipped ? widest : 0;
    p.widestColumn = !clipped && narrowest >= 1 && widest - narrowest == 1 ? widest : 0;
}

bool samePlace(const WindowPicture& p, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
               const PictureFit& fit) {
    return p.sourceWidth == sourceWidth && p.sourceHeight == sourceHeight && p.targetWidth == targetWidth &&
           p.targetHeight == targetHeight && p.fit.x == fit.x && p.fit.y == fit.y && p.fit.width == fit.width &&
           p.fit.height == fit.height;
}

const PictureRows& waysOf(const WindowPicture& p) { return p.ways ? *p.ways : machinePictureRows(); }

// The eight bits of group g of a row's mask.
uint32_t groupBits(const uint64_t* mask, unsigned g) { return static_cast<uint32_t>(mask[g / 8] >> (g % 8 * 8)) & 0xFF; }

// Most spans a row can have: changed groups with at least two unchanged between.
constexpr int MOST_SPANS = SCREEN_WIDTH / 8 / 2 + 1;

// The changed spans of a row, found a group of eight pixels at a time: the groups that
// changed, gaps of up to SPAN_GAP groups between them filled, and each run of groups
// narrowed to its first and last changed pixel. The kept row is brought up to date on
// the way. Returns how many spans it found (0: the row has not changed).
int findRowSpans(FindRow findRow, const uint8_t* now, uint8_t* shown, int y, PictureRect* spans) {
    uint64_t changed[ROW_MASK_WORDS];
    const uint64_t groups = findRow(now, shown, changed);
    if (groups == 0) return 0;
    uint64_t runs = groups;
    if (SPAN_GAP >= 1) runs |= (runs << 1) & (runs >> 1);
    if (SPAN_GAP >= 2) runs |= ((groups << 2) & (groups >> 1)) | ((groups << 1) & (groups >> 2));
    int count = 0;
    while (runs != 0) {
        const unsigned first = static_cast<unsigned>(std::countr_zero(runs));
        const unsigned end = first + static_cast<unsigned>(std::countr_one(runs >> first));  // the group after the run
        runs &= end >= 64 ? 0 : ~0ull << end;
        const int from = static_cast<int>(first * 8) + std::countr_zero(groupBits(changed, first));
        const int to = static_cast<int>(end * 8) - (std::countl_zero(groupBits(changed, end - 1)) - 24);
        spans[count++] = {from, y, to - from, 1};
    }
    return count;
}

// The rectangles for the host while rows are looked at, with the maps from source to
// target at hand.
struct RectSearch {
    std::vector<GrowingRect>& open;
    std::vector<PictureRect>& changed;
    const int* columns;
    const int* rows;
    int staleFrom = SCREEN_HEIGHT;  // no open rectangle ends before this row
};

// A run of one row joins the open rectangle it wastes the fewest target pixels with,
// when that costs less than a rectangle of its own.
void addToRects(RectSearch& search, const PictureRect& run) {
    const int left = search.columns[run.x], right = search.columns[run.x + run.width];
    const int top = search.rows[run.y], bottom = search.rows[run.y + 1];
    const int runArea = (right - left) * (bottom - top);
    GrowingRect* const open = search.open.data();
    const size_t count = search.open.size();
    size_t best = count;
    int bestWaste = RECT_COST + 1;
    for (size_t i = 0; i < count; ++i) {
        const GrowingRect& o = open[i];
        const int united = (std::max(right, o.right) - std::min(left, o.left)) * (std::max(bottom, o.bottom) - std::min(top, o.top));
        const int waste = united - o.area - runArea;
        if (waste < bestWaste) {
            best = i;
            bestWaste = waste;
        }
    }
    search.staleFrom = std::min(search.staleFrom, run.y + 1);
    if (best == count) {
        search.open.push_back({run, left, top, right, bottom, runArea});
        return;
    }
    GrowingRect& o = open[best];
    const int x0 = std::min(run.x, o.source.x), x1 = std::max(run.x + run.width, o.source.x + o.source.width);
    o.source = {x0, o.source.y, x1 - x0, run.y + 1 - o.source.y};  // runs come row by row
    o.left = std::min(left, o.left);
    o.right = std::max(right, o.right);
    o.bottom = bottom;
    o.area = (o.right - o.left) * (o.bottom - o.top);
}

// Rectangles no row reached for two rows are done with; looked for only when one may be.
void closeStaleRects(RectSearch& search, int y) {
    if (search.staleFrom >= y - 1) return;
    size_t kept = 0;
    int staleFrom = SCREEN_HEIGHT;
    for (const GrowingRect& r : search.open) {
        const int end = r.source.y + r.source.height;
        if (end < y - 1) {
            search.changed.push_back(r.source);
        } else {
            search.open[kept++] = r;
            staleFrom = std::min(staleFrom, end);
        }
    }
    search.open.resize(kept);
    search.staleFrom = staleFrom;
}

// The rows of the screen that changed: their spans, and rectangles around them for the
// host, joined across rows and gaps where one rectangle costs less than two.
void findChangedRows(WindowPicture& p, const uint8_t* pixels) {
    p.open.clear();
    RectSearch search{p.open, p.changed, p.columns.data(), p.rows.data()};
    const FindRow findRow = waysOf(p).findRow;
    uint8_t* const screen = p.screen.data();
    PictureRect spans[MOST_SPANS];
    static_assert(SCREEN_HEIGHT % BAND_ROWS == 0);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const uint8_t* now = pixels + y * SCREEN_WIDTH;
        uint8_t* shown = screen + y * SCREEN_WIDTH;
        // A band of rows unchanged is passed over at once.
        if (y % BAND_ROWS == 0 && std::memcmp(now, shown, BAND_ROWS * SCREEN_WIDTH) == 0) {
            y += BAND_ROWS - 1;
            continue;
        }
        const int count = findRowSpans(findRow, now, shown, y, spans);
        if (count == 0) continue;
        for (int i = 0; i < count; ++i) p.spans.push_back(spans[i]);
        closeStaleRects(search, y);
        const int height = search.rows[y + 1] - search.rows[y];
        PictureRect run = spans[0];
        for (int i = 1; i < count; ++i) {
            const PictureRect& span = spans[i];
            if ((search.columns[span.x] - search.columns[run.x + run.width]) * height <= RECT_COST) {
                run.width = span.x + span.width - run.x;
            } else {
                addToRects(search, run);
                run = span;
            }
        }
        addToRects(search, run);
    }
    for (const GrowingRect& r : p.open) p.changed.push_back(r.source);
}

// A short run of pixels copied inline; a call to memcpy would cost more than the copy.
void copyPixels(uint32_t* to, const uint32_t* from, size_t n) {
    if (n >= 64) {
        std::memcpy(to, from, n * 4);
        return;
    }
    size_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(to + i, from + i, 32);
    if (n - i >= 4) std::memcpy(to + i, from + i, 16), i += 4;
    if (n - i >= 2) std::memcpy(to + i, from + i, 8), i += 2;
    if (n - i >= 1) to[i] = from[i];
}

uint32_t* pixelAt(const PictureTarget& t, int x, int y) {
    return reinterpret_cast<uint32_t*>(t.pixels + static_cast<ptrdiff_t>(y - t.originY) * static_cast<ptrdiff_t>(t.pitch)) +
           (x - t.originX);
}

// One source row's columns [from, to) into target pixels from out: each colour as many
// times as its column is wide. The way is chosen by the scale: a whole factor; a factor
// between two whole ones, storing the wider run and stepping by the real one (the next
// column overwrites the spare pixel); or any other, run by run.
template <int K, class Colour>
void widenEven(uint32_t* out, int from, int to, Colour colour) {
    for (int x = from; x < to; ++x) {
        const uint32_t c = colour(x);
        for (int k = 0; k < K; ++k) *out++ = c;
    }
}

template <int K, class Colour>
void widenUneven(uint32_t* out, const int* columns, int from, int to, Colour colour) {
    for (int x = from; x < to - 1; ++x) {
        const uint32_t c = colour(x);
        for (int k = 0; k < K; ++k) out[k] = c;
        out += columns[x + 1] - columns[x];
    }
    const uint32_t c = colour(to - 1);
    for (int n = columns[to] - columns[to - 1]; n > 0; --n) *out++ = c;
}

template <class Colour>
void widen(const WindowPicture& p, uint32_t* out, int from, int to, Colour colour) {
    switch (p.evenColumns) {
        case 1: return widenEven<1>(out, from, to, colour);
        case 2: return widenEven<2>(out, from, to, colour);
        case 3: return widenEven<3>(out, from, to, colour);
        case 4: return widenEven<4>(out, from, to, colour);
        case 5: return widenEven<5>(out, from, to, colour);
        case 6: return widenEven<6>(out, from, to, colour);
        default: break;
    }
    const int* columns = p.columns.data();
    switch (p.widestColumn) {
        case 2: return widenUneven<2>(out, columns, from, to, colour);
        case 3: return widenUneven<3>(out, columns, from, to, colour);
        case 4: return widenUneven<4>(out, columns, from, to, colour);
        case 5: return widenUneven<5>(out, columns, from, to, colour);
        case 6: return widenUneven<6>(out, columns, from, to, colour);
        case 7: return widenUneven<7>(out, columns, from, to, colour);
        default: break;
    }
    for (int x = from; x < to; ++x) {
        const uint32_t c = colour(x);
        for (int n = columns[x + 1] - columns[x]; n > 0; --n) *out++ = c;
    }
}

}  // namespace

bool findChanges(WindowPicture& p, const ScreenView& view, int targetWidth, int targetHeight, const PictureFit& fit,
                 PixelOrder order, bool redrawAll) {
    p.changed.clear();
    p.spans.clear();
    const int sourceWidth = viewWidth(view), sourceHeight = viewHeight(view);
    // The colours again only when the palette or its mask may have changed them.
    static_assert(sizeof(Palette) == 256 * 3);
    bool newColours = !p.valid || p.order != order || p.pixelMask != view.pixelMask || !view.palette ||
                      std::memcmp(view.palette->data(), p.palette.data(), sizeof(Palette)) != 0;
    if (newColours) {
        uint32_t colours[256];
        viewColours(view, order, colours);
        newColours = std::memcmp(colours, p.colours, sizeof colours) != 0;
        std::memcpy(p.colours, colours, sizeof colours);
        if (view.palette) p.palette = *view.palette;
        p.pixelMask = view.pixelMask;
    }
    const bool moved = !samePlace(p, sourceWidth, sourceHeight, targetWidth, targetHeight, fit);
    const bool whole = redrawAll || !p.valid || p.order != order || view.textMode != p.textMode ||
                       view.paused != p.paused || (view.textMode && view.textVersion != p.textVersion) || newColours ||
                       moved;
    if (moved) placeIn(p, sourceWidth, sourceHeight, targetWidth, targetHeight, fit);
    p.valid = true;
    p.order = order;
    p.textMode = view.textMode;
    p.textVersion = view.textVersion;
    p.paused = view.paused;
    p.whole = whole;
    if (whole) {
        if (!view.textMode) std::memcpy(p.screen.data(), view.pixels, SCREEN_BYTES);
        p.changed.push_back({0, 0, sourceWidth, sourceHeight});
        p.spans = p.changed;
        return true;
    }
    if (view.textMode) return false;  // its cells have not changed
    findChangedRows(p, view.pixels);
    return !p.changed.empty();
}

void drawPictureRect(WindowPicture& p, const ScreenView& view, const PictureRect& r, const PictureTarget& target) {
    const int left = p.columns[static_cast<size_t>(r.x)], right = p.columns[static_cast<size_t>(r.x + r.width)];
    if (left >= right) return;
    const size_t count = static_cast<size_t>(right - left);
    for (int y = r.y; y < r.y + r.height; ++y) {
        const int top = p.rows[static_cast<size_t>(y)], bottom = p.rows[static_cast<size_t>(y) + 1];
        if (top >= bottom) continue;
        uint32_t* out = pixelAt(target, left, top);
        const bool expanded = view.textMode || viewRowMarked(view, y);
        if (!expanded && p.evenColumns >= 1 && p.evenColumns <= 4) {
            if (const WidenRun widenRun = waysOf(p).widen[p.evenColumns - 1]) {
                widenRun(reinterpret_cast<uint8_t*>(out), target.pitch, bottom - top,
                         view.pixels + y * SCREEN_WIDTH + r.x, p.colours, r.width);
                p.pixelsWritten += static_cast<uint64_t>(right - left) * static_cast<uint64_t>(bottom - top);
                continue;
            }
        }
        if (expanded) {
            expandViewRow(view, p.colours, y, p.row.data(), p.order);
            const uint32_t* row = p.row.data();
            widen(p, out, r.x, r.x + r.width, [row](int x) { return row[x]; });
        } else {
            const uint8_t* in = view.pixels + y * SCREEN_WIDTH;
            const uint32_t* colours = p.colours;
            widen(p, out, r.x, r.x + r.width, [in, colours](int x) { return colours[in[x]]; });
        }
        for (int ty = top + 1; ty < bottom; ++ty) copyPixels(pixelAt(target, left, ty), out, count);
        p.pixelsWritten += static_cast<uint64_t>(right - left) * static_cast<uint64_t>(bottom - top);
    }
}

void drawPictureSpans(WindowPicture& p, const ScreenView& view, const PictureTarget& target) {
    const WidenRun widenRun =
        p.evenColumns >= 1 && p.evenColumns <= 4 ? waysOf(p).widen[p.evenColumns - 1] : nullptr;
    if (p.whole || !widenRun || view.textMode || view.paused) {
        for (const PictureRect& span : p.spans) drawPictureRect(p, view, span, target);
        return;
    }
    // The common case in a loop of its own: single rows, whole factors across, no mark.
    uint8_t* origin = target.pixels - static_cast<ptrdiff_t>(target.originY) * static_cast<ptrdiff_t>(target.pitch) -
                      static_cast<ptrdiff_t>(target.originX) * 4;
    const int* columns = p.columns.data();
    const int* rows = p.rows.data();
    uint64_t written = 0;
    for (const PictureRect& span : p.spans) {
        const int top = rows[span.y], height = rows[span.y + 1] - top;
        const int left = columns[span.x];
        widenRun(origin + static_cast<ptrdiff_t>(top) * static_cast<ptrdiff_t>(target.pitch) + left * 4,
                 target.pitch, height, view.pixels + span.y * SCREEN_WIDTH + span.x, p.colours, span.width);
        written += static_cast<uint64_t>(span.width) * static_cast<uint64_t>(p.evenColumns) *
                   static_cast<uint64_t>(height);
    }
    p.pixelsWritten += written;
}

void drawPictureBars(WindowPicture& p, const PictureTarget& target) {
    const int top = p.rows.front(), bottom = p.rows.back();
    const int left = p.columns.front(), right = p.columns.back();
    auto blank = [&](int x0, int x1, int y) {
        if (x1 <= x0) return;
        std::memset(pixelAt(target, x0, y), 0, static_cast<size_t>(x1 - x0) * 4);
        p.pixelsWritten += static_cast<uint64_t>(x1 - x0);
    };
    for (int y = 0; y < p.targetHeight; ++y) {
        if (y < top || y >= bottom || left >= right) {
            blank(0, p.targetWidth, y);
        } else {
            blank(0, left, y);
            blank(right, p.targetWidth, y);
        }
    }
}

PictureRect targetRect(const WindowPicture& p, const PictureRect& s) {
    const int left = p.columns[static_cast<size_t>(s.x)], right = p.columns[static_cast<size_t>(s.x + s.width)];
    const int top = p.rows[static_cast<size_t>(s.y)], bottom = p.rows[static_cast<size_t>(s.y + s.height)];
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool updatePicture(WindowPicture& p, const ScreenView& view, const PictureTarget& target, int targetWidth,
                   int targetHeight, const PictureFit& fit, PixelOrder order, bool redrawAll) {
    if (!findChanges(p, view, targetWidth, targetHeight, fit, order, redrawAll)) return false;
    drawPictureSpans(p, view, target);
    if (p.whole) drawPictureBars(p, target);
    return true;
}
