#pragma once
// Sprite and tile sources: a legend maps characters to palette entries, and each frame
// is a grid with one character a pixel.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shared/images.h"

// What an image is for: it fixes the slot size and where the builder puts the file.
enum class ImageKind { BLOCK, COIN, ENERGY, BACK, BADDIE, PLAYER, SHOT, SPARKLE, ART };

struct SpriteSheet {
    std::string name;
    ImageKind kind = ImageKind::ART;
    std::vector<Picture> frames;
};

using Legend = std::map<char, uint8_t>;

// "legend <char> <entry>" lines (the shared legend file, or inside a sheet).
void readLegendLine(Legend& legend, const std::string& text, const std::filesystem::path& file, int line);
Legend readLegendFile(const std::filesystem::path& file);

// A sheet: "kind <kind>", optional "legend" lines, "size <w> <h>", then frames:
// "frame" followed by h rows of exactly w characters, "frame mirror <n>" (frame n
// flipped left to right) or "frame copy <n>".
SpriteSheet readSpriteSheet(const std::filesystem::path& file, const Legend& shared);

ImageKind imageKindNamed(const std::string& word);
int slotWordsOf(ImageKind kind);            // the game's slot size
int textSlotWordsOf(ImageKind kind);        // the editor's text form size (the same)
Picture mirrored(const Picture& picture);
