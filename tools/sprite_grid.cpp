/*
 * Turns text drawings into frames of palette entries. readSpriteSheet starts from the shared
 * legend and takes a sheet's lines in order, so a frame is drawn with the legend and size in force
 * where it stands; the kind may stand on any line outside a frame's rows, since it belongs to the
 * whole sheet. Mirrored and copied frames are built from frames already read. Mistakes go to
 * sourceFail, which never returns, so no half-read sheet reaches the caller.
 */
#include "tools/sprite_grid.h"

#include "tools/source_text.h"

void readLegendLine(Legend& legend, const std::string& text, const std::filesystem::path& file, int line) {
    // The character itself may be any printable one except a blank, so read it by hand.
    if (text.size() < 10 || text.compare(0, 7, "legend ") != 0 || text[8] != ' ')
        sourceFail(file, line, "expected 'legend <character> <entry>'");
    // For "legend # 12" the character is text[7] and the number starts at text[9]. Words after the
    // number are ignored.
    int entry = parseNumber(splitWords(text.substr(9)).at(0), file, line);
    if (entry < 0 || entry > 255) sourceFail(file, line, "palette entries are 0..255");
    // A later line for the same character replaces the earlier entry, which is how a sheet
    // overrides the shared legend.
    legend[text[7]] = static_cast<uint8_t>(entry);
}

Legend readLegendFile(const std::filesystem::path& file) {
    Legend legend;
    for (const auto& l : readSourceLines(file))
        if (!isBlankOrComment(l.text)) readLegendLine(legend, l.text, file, l.number);
    return legend;
}

ImageKind imageKindNamed(const std::string& word) {
    static const std::map<std::string, ImageKind> names = {
        {"block", ImageKind::BLOCK},     {"coin", ImageKind::COIN},     {"energy", ImageKind::ENERGY},
        {"back", ImageKind::BACK},       {"baddie", ImageKind::BADDIE}, {"player", ImageKind::PLAYER},
        {"shot", ImageKind::SHOT},       {"sparkle", ImageKind::SPARKLE}, {"art", ImageKind::ART}};
    auto it = names.find(word);
    // Only the word is known here; readSpriteSheet catches this error and raises it again with the
    // file and line.
    if (it == names.end()) throw SourceError("unknown image kind '" + word + "'");
    return it->second;
}

int slotWordsOf(ImageKind kind) {
    switch (kind) {
        case ImageKind::BLOCK:
        case ImageKind::ENERGY: return SLOT_WORDS_TILE;
        case ImageKind::COIN:
        case ImageKind::SHOT:
        case ImageKind::SPARKLE: return SLOT_WORDS_SMALL;
        case ImageKind::BACK: return SLOT_WORDS_BACK;
        case ImageKind::BADDIE:
        case ImageKind::PLAYER: return SLOT_WORDS_SPRITE;
        case ImageKind::ART: return 0;
    }
    return 0;
}

int textSlotWordsOf(ImageKind kind) { return slotWordsOf(kind); }

// Column x takes the pixel from column width - 1 - x of the same row: at width 16, column 0 comes
// from column 15. An odd width keeps its middle column.
Picture mirrored(const Picture& picture) {
    Picture out = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            out.pixels[static_cast<size_t>(y * picture.width + x)] =
                picture.pixels[static_cast<size_t>(y * picture.width + picture.width - 1 - x)];
    return out;
}

SpriteSheet readSpriteSheet(const std::filesystem::path& file, const Legend& shared) {
    SpriteSheet sheet;
    sheet.name = file.stem().string();
    // A copy, so legend lines inside one sheet do not reach the next sheet read with the same
    // shared legend.
    Legend legend = shared;
    auto lines = readSourceLines(file);
    int width = 0, height = 0;
    bool kindGiven = false;
    // Counted by index because the frame branch moves i over its own rows. Those rows therefore
    // never meet the comment test below, and a row starting with '#' is pixels.
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (isBlankOrComment(l.text)) continue;
        auto words = splitWords(l.text);
        if (words[0] == "legend") {
            readLegendLine(legend, l.text, file, l.number);
        } else if (words[0] == "kind" && words.size() == 2) {
            try {
                sheet.kind = imageKindNamed(words[1]);
            } catch (const SourceError& e) {
                sourceFail(file, l.number, e.what());
            }
            kindGiven = true;
        } else if (words[0] == "size" && words.size() == 3) {
            width = parseNumber(words[1], file, l.number);
            height = parseNumber(words[2], file, l.number);
            // A width of 0 means no size was given yet, so a size line may not set it. A new size
            // affects only the frames after it.
            if (width < 1 || width > 320 || height < 1 || height > 255)
                sourceFail(file, l.number, "a size is 1..320 wide and 1..255 high");
        } else if (words[0] == "frame" && words.size() == 3 && (words[1] == "mirror" || words[1] == "copy")) {
            int n = parseNumber(words[2], file, l.number);
            // Frames count from 1 in the source, mirrored and copied ones included, so "mirror 1"
            // reads frames[0].
            if (n < 1 || n > static_cast<int>(sheet.frames.size()))
                sourceFail(file, l.number, "no frame " + words[2] + " before this one");
            const Picture& from = sheet.frames[static_cast<size_t>(n - 1)];
            // The conditional yields a separate Picture before push_back runs, so the vector may
            // move its frames without harming what is added.
            sheet.frames.push_back(words[1] == "mirror" ? mirrored(from) : from);
        } else if (words[0] == "frame" && words.size() == 1) {
            if (width == 0) sourceFail(file, l.number, "'size' must come before the first frame");
            Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height), 0)};
            for (int row = 0; row < height; ++row) {
                ++i;
                if (i >= lines.size()) sourceFail(file, l.number, "the frame has fewer than " + std::to_string(height) + " rows");
                const std::string& r = lines[i].text;
                // Trailing blanks count towards the width too.
                if (static_cast<int>(r.size()) != width)
                    sourceFail(file, lines[i].number, "a row of this frame is " + std::to_string(width) + " characters wide");
                for (int x = 0; x < width; ++x) {
                    auto it = legend.find(r[static_cast<size_t>(x)]);
                    if (it == legend.end())
                        sourceFail(file, lines[i].number, std::string("character '") + r[static_cast<size_t>(x)] + "' is not in the legend");
                    p.pixels[static_cast<size_t>(row * width + x)] = it->second;
                }
            }
            sheet.frames.push_back(std::move(p));
        } else {
            sourceFail(file, l.number, "expected kind, legend, size or frame");
        }
    }
    // Without this check a forgotten kind would pass as ART, the default.
    if (!kindGiven) sourceFail(file, 1, "the sheet needs a 'kind' line");
    if (sheet.frames.empty()) sourceFail(file, 1, "the sheet has no frames");
    return sheet;
}
