// The window's picture drawn a change at a time must always be the picture drawn whole,
// and what a present hands the host to show must hold every pixel it changed: across
// scalings (whole factors, factors between two, pictures larger than the window), palette
// changes, the paused mark, the text screen and back.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/window_picture.h"

namespace {

constexpr uint32_t POISON = 0x12345678;

// The picture as it should be: nearest-neighbour, target pixel (x, y) showing source
// ((x - fit.x) * width / fit.width, ...), black outside the fit.
std::vector<uint32_t> expected(const ScreenView& view, int width, int height, const PictureFit& fit) {
    const int sw = viewWidth(view), sh = viewHeight(view);
    std::vector<uint32_t> source(static_cast<size_t>(sw) * sh);
    expandView(view, source.data(), PixelOrder::ARGB_WORDS);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int fx = x - fit.x, fy = y - fit.y;
            uint32_t& pixel = out[static_cast<size_t>(y) * width + x];
            if (fx < 0 || fy < 0 || fx >= fit.width || fy >= fit.height) {
                pixel = 0;
                continue;
            }
            pixel = source[static_cast<size_t>(fy * sh / fit.height) * sw + fx * sw / fit.width];
        }
    return out;
}

struct Window {
    int width, height;
    PictureFit fit;
    std::vector<uint32_t> pixels;
    WindowPicture picture;

    Window(int w, int h, const PictureFit& f, const PictureRows* ways = nullptr)
        : width(w), height(h), fit(f), pixels(static_cast<size_t>(w) * h, POISON) {
        picture.ways = ways;
    }

    // One present: true when something changed; every changed pixel must lie inside
    // what it says changed.
    bool present(const ScreenView& view, bool redrawAll = false) {
        const std::vector<uint32_t> before = pixels;
        PictureTarget target{reinterpret_cast<uint8_t*>(pixels.data()), static_cast<size_t>(width) * 4, 0, 0};
        const bool changed =
            updatePicture(picture, view, target, width, height, fit, PixelOrder::ARGB_WORDS, redrawAll);
        if (!changed) {
            EXPECT_EQ(pixels, before) << "nothing changed, nothing drawn";
        }
        if (changed && !picture.whole) {
            std::vector<bool> shown(pixels.size(), false);
            for (const PictureRect& r : picture.changed) {
                const PictureRect t = targetRect(picture, r);
                for (int y = t.y; y < t.y + t.height; ++y)
                    for (int x = t.x; x < t.x + t.width; ++x) shown[static_cast<size_t>(y) * width + x] = true;
            }
            int outside = 0;
            for (size_t i = 0; i < pixels.size(); ++i) outside += pixels[i] != before[i] && !shown[i];
            EXPECT_EQ(outside, 0) << "pixels changed where the host is not told to look";
        }
        return changed;
    }
};

struct Scene {
    std::vector<uint8_t> screen = std::vector<uint8_t>(SCREEN_BYTES);
    Palette palette = standardPalette();
    std::array<uint8_t, TEXT_SCREEN_COLUMNS * TEXT_SCREEN_ROWS> cells{};
    ScreenView view;
    Scene() {
        std::mt19937 random(7);
        for (uint8_t& p : screen) p = static_cast<uint8_t>(random() % 16);
        view.pixels = screen.data();
        view.palette = &palette;
        view.textCells = cells.data();
    }
};

// Steps a scene goes through; each must leave the window as if drawn whole.
struct Step {
    const char* what;
    void (*apply)(Scene&);
    bool changes;
};

void setPixels(Scene& s, int y, std::initializer_list<int> xs, uint8_t colour) {
    for (int x : xs) s.screen[static_cast<size_t>(y) * SCREEN_WIDTH + x] = colour;
}

const Step STEPS[] = {
    {"the first frame", [](Scene&) {}, true},
    {"the same frame again", [](Scene&) {}, false},
    {"one pixel", [](Scene& s) { setPixels(s, 100, {160}, 200); }, true},
    {"the corners", [](Scene& s) {
         setPixels(s, 0, {0, 319}, 201);
         setPixels(s, 199, {0, 319}, 202);
     }, true},
    {"changes a little apart join, far apart stay apart", [](Scene& s) {
         setPixels(s, 50, {3, 9, 20, 40, 41, 300}, 203);
         setPixels(s, 51, {4, 310}, 204);
     }, true},
    {"a sprite over several rows", [](Scene& s) {
         for (int y = 120; y < 150; ++y)
             for (int x = 70; x < 96; ++x) s.screen[static_cast<size_t>(y) * SCREEN_WIDTH + x] = static_cast<uint8_t>(x + y);
     }, true},
    {"a pixel set to the colour it had", [](Scene& s) { s.screen[5] = s.screen[5]; }, false},
    {"a palette entry in use", [](Scene& s) { s.palette[3] = {63, 0, 40}; }, true},
    {"a palette entry not in use", [](Scene& s) { s.palette[250] = {1, 2, 3}; }, true},
    {"the pixel mask", [](Scene& s) { s.view.pixelMask = 0x0F; }, true},
    {"paused", [](Scene& s) { s.view.paused = true; }, true},
    {"a change under the mark while paused", [](Scene& s) { setPixels(s, 6, {300, 310}, 99); }, true},
    {"going on", [](Scene& s) { s.view.paused = false; }, true},
    {"the text screen", [](Scene& s) {
         s.view.textMode = true;
         s.cells[0] = 'A';
         s.view.textVersion = 1;
     }, true},
    {"the text screen unchanged", [](Scene&) {}, false},
    {"a character written", [](Scene& s) {
         s.cells[81] = 'B';
         s.view.textVersion = 2;
     }, true},
    {"graphics again, changed meanwhile", [](Scene& s) {
         s.view.textMode = false;
         setPixels(s, 10, {10}, 77);
     }, true},
};

struct Place {
    const char* what;
    int width, height;
    bool aspect;
    Scaling scaling;
};

const Place PLACES[] = {
    {"three times across and down", 960, 720, true, Scaling::SHARP},
    {"four and a half across (full HD)", 1920, 1080, true, Scaling::SHARP},
    {"square pixels, bars above and below", 800, 600, false, Scaling::SHARP},
    {"whole multiples with bars all round", 960, 720, true, Scaling::INTEGER},
    {"odd sizes", 997, 613, true, Scaling::SMOOTH},
    {"a window smaller than the picture", 100, 80, true, Scaling::INTEGER},
    {"smaller still, shrunk", 150, 90, true, Scaling::SHARP},
};

TEST(WindowPicture, EveryPresentLeavesThePictureAsIfDrawnWhole) {
    for (const PictureRows* ways : pictureRowsOfThisMachine())
        for (const Place& place : PLACES) {
            Scene scene;
            auto fitFor = [&](const ScreenView& view) {
                return fitPicture(place.width, place.height, viewWidth(view), viewHeight(view), place.aspect,
                                  place.scaling);
            };
            Window window(place.width, place.height, fitFor(scene.view), ways);
            for (const Step& step : STEPS) {
                step.apply(scene);
                window.fit = fitFor(scene.view);
                EXPECT_EQ(window.present(scene.view), step.changes) << ways->name << ", " << place.what << ": " << step.what;
                EXPECT_EQ(window.pixels, expected(scene.view, place.width, place.height, window.fit))
                    << ways->name << ", " << place.what << ": " << step.what;
            }
        }
}

// Each way of finding a row's changes marks exactly the pixels that differ and their
// groups of eight, and leaves the kept row as the new one: one pixel at every place a
// word or vector can split, and the two ends of the row at once.
TEST(WindowPicture, EveryWayFindsExactlyTheChangedPixels) {
    const std::vector<std::vector<int>> cases = {{0},   {1},   {7},   {8},   {31},  {32},  {63},     {64},
                                                 {65},  {127}, {128}, {191}, {255}, {256}, {300},    {318},
                                                 {319}, {0, 319}, {5, 6, 7, 8}, {62, 63, 64, 65}};
    for (const PictureRows* ways : pictureRowsOfThisMachine()) {
        std::vector<uint8_t> now(SCREEN_WIDTH, 9), shown(SCREEN_WIDTH, 9);
        uint64_t changed[ROW_MASK_WORDS];
        EXPECT_EQ(ways->findRow(now.data(), shown.data(), changed), 0u) << ways->name;
        for (const std::vector<int>& xs : cases) {
            now.assign(SCREEN_WIDTH, 9);
            shown.assign(SCREEN_WIDTH, 9);
            uint64_t pixels[ROW_MASK_WORDS] = {}, groups = 0;
            for (int x : xs) {
                now[static_cast<size_t>(x)] = 10;
                pixels[x / 64] |= 1ull << (x % 64);
                groups |= 1ull << (x / 8);
            }
            const std::string where = std::string(ways->name) + " at " + std::to_string(xs.front()) + "..";
            EXPECT_EQ(ways->findRow(now.data(), shown.data(), changed), groups) << where;
            for (int w = 0; w < ROW_MASK_WORDS; ++w) EXPECT_EQ(changed[w], pixels[w]) << where << ", word " << w;
            EXPECT_EQ(shown, now) << where;
        }
    }
}

// Each way of widening a run writes each colour factor times on every row asked for and
// nothing beyond: runs of every length around its vector widths (up to three of sixteen
// and a part), at odd places.
TEST(WindowPicture, EveryWayWidensARunExactly) {
    std::vector<uint8_t> indices(64);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 37 + 5);
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
    constexpr int ROWS = 3, PITCH = 300;  // pixels from row to row: more than any run
    for (const PictureRows* ways : pictureRowsOfThisMachine())
        for (int factor = 1; factor <= 4; ++factor) {
            const WidenRun widen = ways->widen[factor - 1];
            if (!widen) continue;
            for (int count = 1; count <= 60; ++count)
                for (int from : {0, 3}) {
                    std::vector<uint32_t> out(static_cast<size_t>(PITCH) * (ROWS + 1), POISON);
                    widen(reinterpret_cast<uint8_t*>(out.data() + 1), PITCH * 4, ROWS, indices.data() + from, colours,
                          count);
                    std::vector<uint32_t> want(out.size(), POISON);
                    for (int r = 0; r < ROWS; ++r)
                        for (int x = 0; x < count * factor; ++x)
                            want[static_cast<size_t>(r * PITCH + 1 + x)] = colours[indices[static_cast<size_t>(from + x / factor)]];
                    EXPECT_EQ(out, want) << ways->name << ": factor " << factor << ", " << count << " pixels from " << from;
                }
        }
}

TEST(WindowPicture, AskedToRedrawItDrawsEverythingAgain) {
    Scene scene;
    const PictureFit fit = fitPicture(960, 720, SCREEN_WIDTH, SCREEN_HEIGHT, true, Scaling::SHARP);
    Window window(960, 720, fit);
    window.present(scene.view);
    std::fill(window.pixels.begin(), window.pixels.end(), POISON);  // the host lost it
    EXPECT_TRUE(window.present(scene.view, true));
    EXPECT_TRUE(window.picture.whole);
    EXPECT_EQ(window.pixels, expected(scene.view, 960, 720, fit));
}

TEST(WindowPicture, ANewPlaceRedrawsEverythingBarsIncluded) {
    Scene scene;
    PictureFit fit = fitPicture(960, 720, SCREEN_WIDTH, SCREEN_HEIGHT, true, Scaling::SHARP);
    Window window(960, 720, fit);
    window.present(scene.view);
    // The same target, another fit (the scaling changed): nothing left of the old one.
    window.fit = fitPicture(960, 720, SCREEN_WIDTH, SCREEN_HEIGHT, true, Scaling::INTEGER);
    EXPECT_TRUE(window.present(scene.view));
    EXPECT_TRUE(window.picture.whole);
    EXPECT_EQ(window.pixels, expected(scene.view, 960, 720, window.fit));
}

// A renderer hands over only the rectangle it locked, whose old pixels it may not keep:
// every pixel of each changed rectangle must be written, and written right.
TEST(WindowPicture, EachChangedRectangleIsDrawnWholeIntoALockedPart) {
    Scene scene;
    const PictureFit all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 1};
    WindowPicture picture;
    std::vector<uint32_t> texture(SCREEN_BYTES, POISON);
    auto upload = [&] {
        if (!findChanges(picture, scene.view, SCREEN_WIDTH, SCREEN_HEIGHT, all, PixelOrder::ARGB_WORDS, false)) return 0;
        int rectangles = 0;
        for (const PictureRect& r : picture.changed) {
            std::vector<uint32_t> locked(static_cast<size_t>(r.width) * r.height, POISON);
            drawPictureRect(picture, scene.view, r,
                            {reinterpret_cast<uint8_t*>(locked.data()), static_cast<size_t>(r.width) * 4, r.x, r.y});
            for (int y = 0; y < r.height; ++y)
                std::memcpy(&texture[static_cast<size_t>(r.y + y) * SCREEN_WIDTH + r.x], &locked[static_cast<size_t>(y) * r.width],
                            static_cast<size_t>(r.width) * 4);
            ++rectangles;
        }
        return rectangles;
    };
    EXPECT_EQ(upload(), 1);
    for (const Step& step : STEPS) {
        step.apply(scene);
        if (scene.view.textMode) break;  // the text screen has its own texture
        upload();
        EXPECT_EQ(texture, expected(scene.view, SCREEN_WIDTH, SCREEN_HEIGHT, all)) << step.what;
    }
}

// At three times across and 3.6 down (rows 100, 20 and 180 of 4 pixels, 102 of 3): the
// changes of a row in groups of eight pixels with at most one group between are one
// span, and rectangles are joined while that wastes fewer target pixels than another
// rectangle costs.
TEST(WindowPicture, OnlyTheChangedPartsAreWrittenAndTheHostGetsFewRectangles) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pixels;  // x, y
        uint64_t written;
        size_t spans, rectangles;
    };
    const Case CASES[] = {
        {"one pixel", {{160, 100}}, 3 * 4, 1, 1},
        {"two pixels far apart in a row", {{10, 100}, {300, 100}}, 2 * 3 * 4, 2, 2},
        {"one group of eight between is drawn", {{10, 100}, {27, 100}}, 18 * 3 * 4, 1, 1},
        {"two groups between are not, but the host gets one rectangle", {{10, 100}, {33, 100}}, 2 * 3 * 4, 2, 1},
        {"rows apart in a column, one rectangle", {{40, 100}, {40, 102}}, 3 * 4 + 3 * 3, 2, 1},
        {"far apart across and down, two", {{10, 20}, {300, 180}}, 3 * 4 + 3 * 4, 2, 2},
    };
    for (const Case& c : CASES) {
        Scene scene;
        const PictureFit fit = fitPicture(960, 720, SCREEN_WIDTH, SCREEN_HEIGHT, true, Scaling::SHARP);
        Window window(960, 720, fit);
        window.present(scene.view);
        const uint64_t before = window.picture.pixelsWritten;
        for (auto [x, y] : c.pixels) setPixels(scene, y, {x}, 250);
        EXPECT_TRUE(window.present(scene.view)) << c.what;
        EXPECT_EQ(window.picture.pixelsWritten - before, c.written) << c.what;
        EXPECT_EQ(window.picture.spans.size(), c.spans) << c.what;
        EXPECT_EQ(window.picture.changed.size(), c.rectangles) << c.what;
        EXPECT_EQ(window.pixels, expected(scene.view, 960, 720, fit)) << c.what;
    }
}

}  // namespace
