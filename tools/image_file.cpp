/*
 * Converts pictures to and from the 16-bit words the programs store, and wraps those words as
 * binary or text files. Both writers go through spriteWords and pad each frame to a fixed slot;
 * reading back goes through binaryImageData, framesFromData and pictureFromWords. Frames that do
 * not fit and files that are too short throw, while too few words for a picture give an empty one.
 */
#include "tools/image_file.h"

#include <stdexcept>

// A 3x1 picture with pixels 1, 2, 3 becomes 24, 1, 0x0201, 0x0003: the first pixel of a pair sits
// in the low byte, and an odd last one is paired with 0. The result is 2 + (pixels + 1) / 2 words
// long.
std::vector<uint16_t> spriteWords(const Picture& p) {
    std::vector<uint16_t> words;
    words.push_back(static_cast<uint16_t>(p.width * 8));
    words.push_back(static_cast<uint16_t>(p.height));
    for (size_t i = 0; i < p.pixels.size(); i += 2) {
        uint16_t lo = p.pixels[i];
        uint16_t hi = i + 1 < p.pixels.size() ? p.pixels[i + 1] : 0;
        words.push_back(static_cast<uint16_t>(lo | (hi << 8)));
    }
    return words;
}

Picture pictureFromWords(const uint16_t* words, size_t count) {
    Picture p;
    if (count < 2) return p;
    int width = words[0] / 8, height = words[1];
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The subtraction cannot wrap, as count is at least 2 here. Width and height are set only
    // after this test, so a failed read does not leave a size without pixels.
    if ((n + 1) / 2 > count - 2) return p;
    p.width = width;
    p.height = height;
    p.pixels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        uint16_t w = words[2 + i / 2];
        p.pixels[i] = static_cast<uint8_t>(i % 2 == 0 ? w & 0xFF : w >> 8);
    }
    return p;
}

std::string binaryImageFile(const std::vector<uint8_t>& data) {
    // The header keeps the length in one 16-bit word, so a larger number would be cut off
    // silently.
    if (data.size() > 0xFFFF) throw std::runtime_error("an image file holds at most 65535 data bytes");
    std::string out;
    // Words go out low byte first: 64000, or 0xFA00, becomes 00 FA.
    auto word = [&](unsigned v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    out += static_cast<char>(0xFD);
    word(0xA000);  // the segment and offset of the saving program; readers ignore them
    word(0);
    word(static_cast<unsigned>(data.size()));
    out.append(data.begin(), data.end());
    return out;
}

std::string binaryFramesFile(const std::vector<Picture>& frames, int slotWords) {
    std::vector<uint8_t> data;
    for (const auto& f : frames) {
        auto words = spriteWords(f);
        if (static_cast<int>(words.size()) > slotWords)
            throw std::runtime_error("a " + std::to_string(f.width) + "x" + std::to_string(f.height) +
                                     " image does not fit a slot of " + std::to_string(slotWords) + " words");
        // Padding makes frame k start at word k × slotWords, which is how framesFromData finds it
        // again.
        words.resize(static_cast<size_t>(slotWords), 0);
        for (uint16_t w : words) {
            data.push_back(static_cast<uint8_t>(w & 0xFF));
            data.push_back(static_cast<uint8_t>(w >> 8));
        }
    }
    return binaryImageFile(data);
}

std::vector<uint8_t> binaryImageData(const std::string& file) {
    if (file.size() < 7) throw std::runtime_error("an image file starts with a 7-byte header");
    // The length is in bytes 5 and 6, low byte first. The casts matter because a plain char may be
    // negative and would spoil the combined value. Bytes after the announced data are ignored.
    size_t n = static_cast<uint8_t>(file[5]) | (static_cast<size_t>(static_cast<uint8_t>(file[6])) << 8);
    if (file.size() < 7 + n) throw std::runtime_error("the image file is shorter than its header says");
    return std::vector<uint8_t>(file.begin() + 7, file.begin() + 7 + static_cast<std::ptrdiff_t>(n));
}

std::string textImageFile(const std::vector<Picture>& frames, int slotWords, bool withFrameCount) {
    std::string out;
    if (withFrameCount) out += std::to_string(frames.size()) + ",0\r\n";
    for (const auto& f : frames) {
        auto words = spriteWords(f);
        if (static_cast<int>(words.size()) > slotWords) throw std::runtime_error("an image does not fit its slot");
        words.resize(static_cast<size_t>(slotWords), 0);
        for (size_t i = 0; i < words.size(); ++i) {
            // Words are written as signed numbers, so 0xFFFF appears as -1.
            out += std::to_string(static_cast<int16_t>(words[i]));
            // A record holds at most 16 items, and each frame ends its record: a slot of 20 words
            // gives one record of 16 and one of 4.
            out += (i % 16 == 15 || i + 1 == words.size()) ? "\r\n" : ",";
        }
    }
    return out;
}

std::vector<Picture> framesFromData(const std::vector<uint8_t>& data, int slotWords) {
    std::vector<uint16_t> words(data.size() / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    std::vector<Picture> frames;
    // Without a slot size the whole data is one frame. Empty data then gives a step of 0, which
    // the loop condition must refuse or it would never advance.
    size_t step = slotWords > 0 ? static_cast<size_t>(slotWords) : words.size();
    for (size_t at = 0; step > 0 && at + 2 <= words.size(); at += step) {
        Picture p = pictureFromWords(words.data() + at, words.size() - at);
        if (p.width == 0 || p.height == 0) break;
        frames.push_back(std::move(p));
    }
    return frames;
}
