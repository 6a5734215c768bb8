#pragma once
// Full-screen backdrops made from a small recipe of drawing steps: gradients, hills,
// clouds, stars, bricks, seeded noise and scaled art, over the recipe's own palette
// entries 0..82 (entries 83..255 are the game palette's).
#include <filesystem>
#include <map>
#include <string>

#include "tools/palette_source.h"
#include "tools/sprite_grid.h"

struct Backdrop {
    std::string dosName;   // where the picture goes, e.g. "backdrop\dusk.bin"
    bool withPalette = true;
    Palette palette{};     // 0..82 from the recipe, 83..255 from the game palette
    Picture picture;       // 320 × 200
};

// The art sheets a recipe may place, by sheet name.
using ArtSheets = std::map<std::string, SpriteSheet>;

Backdrop readBackdropRecipe(const std::filesystem::path& file, const Palette& gamePalette, const ArtSheets& art);
