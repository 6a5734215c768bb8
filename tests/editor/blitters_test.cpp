/*
 * Draws images into 320 x 200 pictures, one byte a pixel at y * 320 + x, and checks which bytes
 * changed. The first tests pin single rules by hand: clipping, transparency, empty images and
 * images cut short. The random test then compares putSprite and spriteCoverage with
 * modelPutSprite, a plain pixel-by-pixel version, for each row drawing the machine offers. A
 * change to the drawing rules has to be made in that model too.
 */
#include "editor/blitters.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "editor/editor_helpers.h"

using namespace editor;

namespace {

using PictureBytes = std::array<uint8_t, 64000>;

// Pixel (r, c) of the image holds 1 + r * width + c (never 0), so each written byte
// tells which image pixel it came from.
std::vector<uint8_t> numberedImage(int width, int height) {
    std::vector<uint8_t> pixels;
    // The value starts over after 255 pixels: in a 20 x 20 image, pixel (12, 15) has index 255 and
    // holds 1 again. Avoiding 0 matters because the tests draw these images with 0 as the
    // transparent colour.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) pixels.push_back(static_cast<uint8_t>(1 + (r * width + c) % 255));
    return imageBytes(width, height, pixels);
}

}  // namespace

TEST(PutSprite, ClipsAtTheLeftAndBottomEdges) {
    PictureBytes picture{};
    putSprite(picture.data(), numberedImage(20, 20), -5, 190, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t got = picture[static_cast<size_t>(y * 320 + x)];
            // At x -5 the image's columns 5 to 19 land on 0 to 14, and at y 190 its rows 0 to 9
            // land on 190 to 199. So the byte at x 0, y 190 comes from pixel (0, 5) and holds 6.
            if (x <= 14 && y >= 190) {
                const int r = y - 190, c = x + 5;
                ASSERT_EQ(got, 1 + (r * 20 + c) % 255) << x << "," << y;
            } else {
                ASSERT_EQ(got, 0) << x << "," << y;
            }
        }
}

TEST(PutSprite, ClipsAtTheRightAndTopEdges) {
    PictureBytes picture{};
    putSprite(picture.data(), numberedImage(10, 10), 315, -7, 0);
    // Image rows 7 to 9 fall on picture rows 0 to 2 and columns 0 to 4 on 315 to 319, so this is
    // pixel (7, 0), value 71.
    EXPECT_EQ(picture[0 * 320 + 315], 1 + 7 * 10 + 0);
    EXPECT_EQ(picture[2 * 320 + 319], 1 + 9 * 10 + 4);
    EXPECT_EQ(picture[3 * 320 + 315], 0);   // row 10 of the image does not exist
    EXPECT_EQ(picture[1 * 320 + 0], 0);     // nothing wraps onto the next row
}

TEST(PutSprite, LeavesTransparentPixelsAlone) {
    PictureBytes picture;
    picture.fill(9);
    putSprite(picture.data(), imageBytes(3, 1, {0, 5, 0}), 0, 0, 0);
    EXPECT_EQ(picture[0], 9);
    EXPECT_EQ(picture[1], 5);
    EXPECT_EQ(picture[2], 9);
    putSprite(picture.data(), imageBytes(3, 1, {7, 5, 7}), 0, 1, 7);  // another transparent colour
    EXPECT_EQ(picture[320], 9);
    EXPECT_EQ(picture[321], 5);
}

TEST(PutSprite, DrawsNothingOffThePictureOrWithoutPixels) {
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        int x, y;
    };
    const Case cases[] = {
        {"below the picture", numberedImage(20, 20), 0, 200},
        {"right of it", numberedImage(20, 20), 320, 0},
        {"above it", numberedImage(20, 20), 0, -20},
        {"left of it", numberedImage(20, 20), -20, 0},
        {"width 0", imageBytes(0, 5, {}), 10, 10},
        {"height 0", imageBytes(5, 0, {}), 10, 10},
        {"no words at all", {}, 10, 10},
    };
    for (const Case& c : cases) {
        PictureBytes picture{};
        putSprite(picture.data(), c.image, c.x, c.y, 0);
        EXPECT_EQ(picture, PictureBytes{}) << c.what;
    }
}

TEST(PutSprite, DrawsOnlyThePixelsTheImageHolds) {
    // A header claiming 10 x 10 over 3 pixels: the rest is not read from beyond the image.
    PictureBytes picture{};
    putSprite(picture.data(), imageBytes(10, 10, {4, 5, 6}), 0, 0, 0);
    EXPECT_EQ(picture[0], 4);
    EXPECT_EQ(picture[2], 6);
    EXPECT_EQ(picture[3], 0);
    EXPECT_EQ(picture[320], 0);
}

// The routine's own statement, pixel by pixel: each image pixel not of the transparent
// colour whose place lies on the picture is written there. Returns the pixels of the
// image that lie on the picture, written or not (what spriteCoverage counts).
long long modelPutSprite(PictureBytes& picture, const std::vector<uint8_t>& image, int x, int y, uint8_t transparent) {
    if (image.size() < 4) return 0;
    // The header stores the width times 8, low byte first: 20 is held as 160, and 160 / 8 gives 20
    // back. The height is stored as it is.
    const int width = (image[0] | image[1] << 8) / 8, height = image[2] | image[3] << 8;
    long long covered = 0;
    // Ends at the header's pixel count or at the last byte, whichever comes first. A width of 0
    // never enters the body, so the divisions by width below cannot fail.
    for (long long i = 0; i < static_cast<long long>(width) * height && 4 + i < static_cast<long long>(image.size()); ++i) {
        const long long px = x + i % width, py = y + i / width;
        if (px < 0 || px > 319 || py < 0 || py > 199) continue;
        ++covered;
        const uint8_t p = image[static_cast<size_t>(4 + i)];
        if (p != transparent) picture[static_cast<size_t>(py * 320 + px)] = p;
    }
    return covered;
}

TEST(PutSprite, EveryWayOfDrawingPaintsWhatThePixelModelPaints) {
    PictureBytes background;
    std::mt19937 random(77);
    for (uint8_t& p : background) p = static_cast<uint8_t>(random() % 4);
    for (const RowDrawing* drawing : rowDrawingsOfThisMachine()) {
        SCOPED_TRACE(drawing->name);
        // Seeded anew for each drawing, so that each one gets the same 3000 cases and a failing
        // round can be repeated.
        std::mt19937 cases(1985);
        for (int round = 0; round < 3000; ++round) {
            // One time in ten the width may reach 330, and the height below 210, so an image can
            // overhang two opposite edges at once.
            const int width = cases() % 10 == 0 ? 1 + cases() % 330 : 1 + cases() % 70;
            const int height = cases() % 10 == 0 ? 1 + cases() % 210 : 1 + cases() % 40;
            // Now and then the words end before the header's pixels do.
            size_t pixels = static_cast<size_t>(width) * height;
            if (cases() % 5 == 0) pixels = cases() % (pixels + 1);
            const uint8_t transparent = cases() % 4 == 0 ? static_cast<uint8_t>(cases()) : 0;
            std::vector<uint8_t> bytes(pixels);
            for (uint8_t& b : bytes) b = cases() % 3 == 0 ? transparent : static_cast<uint8_t>(cases());
            const std::vector<uint8_t> image = imageBytes(width, height, bytes);
            // A 20 x 20 image gets x from -60 to 359 and y from -60 to 239: some lie wholly
            // outside the picture, others cross an edge.
            const int x = static_cast<int>(cases() % 420) - 50 - width / 2, y = static_cast<int>(cases() % 300) - 50 - height / 2;
            // Both start from the same background, so a stray write outside the image also shows
            // as a difference.
            PictureBytes drawn = background, expected = background;
            putSprite(*drawing, drawn.data(), image, x, y, transparent);
            const long long covered = modelPutSprite(expected, image, x, y, transparent);
            ASSERT_EQ(drawn, expected) << "round " << round << ": " << width << " x " << height << " at " << x << "," << y;
            ASSERT_EQ(spriteCoverage(image, x, y), covered) << "round " << round;
        }
    }
}

TEST(CopyPicture, CopiesEveryByteAndLeavesAPictureCopiedOntoItselfAsItWas) {
    PictureBytes source, target{};
    // As 7 is odd, i * 7 cut to a byte takes 256 different values before repeating, so a copy
    // shifted by a few bytes would not match.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7);
    copyPicture(source.data(), target.data());
    EXPECT_EQ(target, source);
    const PictureBytes before = source;
    copyPicture(source.data(), source.data());
    EXPECT_EQ(source, before);
}
