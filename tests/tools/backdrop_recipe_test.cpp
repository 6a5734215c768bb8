// Backdrop recipes: the drawing steps, the palette they paint with, and their mistakes.
#include <gtest/gtest.h>

#include "tools/backdrop_recipe.h"
#include "sources_helpers.h"
#include "tools_helpers.h"

TEST(BackdropRecipe, StepsPaintTheScreenOverItsOwnPalette) {
    TempDir dir;
    dir.write("sky.recipe", "ramp 1 4  0 0 10  0 0 40\nset 9 63 0 0\nfill 9\ngradient 0 99 1 4\n"
                          "rect 300 150 5000 5000 2\nart logo 1 10 120 2\n");
    Palette game{};
    game[200] = {1, 2, 3};
    game[5] = {9, 9, 9};  // a game entry below 83 is the backdrop's to set
    ArtSheets art;
    art["logo"] = SpriteSheet{"logo", ImageKind::ART, {Picture{2, 1, {200, 0}}}};
    Backdrop b = readBackdropRecipe(dir.path / "sky.recipe", game, art);
    EXPECT_EQ(b.dosName, "backdrop\\sky.bin");
    EXPECT_TRUE(b.withPalette);
    EXPECT_EQ(b.palette[9], (Rgb6{63, 0, 0}));
    EXPECT_EQ(b.palette[5], (Rgb6{0, 0, 0}));
    EXPECT_EQ(b.palette[200], (Rgb6{1, 2, 3}));
    auto at = [&](int x, int y) { return b.picture.pixels[static_cast<size_t>(y * 320 + x)]; };
    EXPECT_EQ(at(0, 0), 1);      // the top of the gradient
    EXPECT_EQ(at(5, 99), 4);     // its foot
    EXPECT_EQ(at(5, 150), 9);    // below it, the fill
    EXPECT_EQ(at(319, 199), 2);  // a rectangle running off the screen is cut at its edge
    EXPECT_EQ(at(10, 120), 200);  // art scaled twice...
    EXPECT_EQ(at(11, 121), 200);
    EXPECT_EQ(at(12, 120), 9);    // ...and its colour 0 leaves the picture as it was

    dir.write("title.recipe", "file pics-256\\backdrop\\8.bin\nnopalette\nsparkle 1 2\n");
    std::string error = sourceError([&] { readBackdropRecipe(dir.path / "title.recipe", game, art); });
    EXPECT_NE(error.find("title.recipe:3: unknown recipe step 'sparkle'"), std::string::npos) << error;
    dir.write("art.recipe", "art nothing 1 0 0 1\n");
    EXPECT_NE(sourceError([&] { readBackdropRecipe(dir.path / "art.recipe", game, art); }).find("no art sheet 'nothing'"),
              std::string::npos);
}
