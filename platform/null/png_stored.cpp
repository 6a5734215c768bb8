// PNG files in a build without libpng: written uncompressed (deflate's stored blocks), so
// screenshots still work; read only when stored so (as these are), anything else refused.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/png/png_file.h"

namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A stored block gives its length in 16 bits, so longer data must be split.
constexpr size_t LARGEST_STORED_BLOCK = 65535;
// Bounds the decoded picture to 16384 * 16384 * 4 bytes, 1 GiB, and lets both sides fit an int.
constexpr uint32_t LARGEST_SIDE = 16384;

std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // The CRC runs lowest bit first, so the register shifts right and the polynomial is
        // written bit-reversed.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = crcTable();
    // The register starts as all ones and is inverted at the end, so no bytes at all give 0.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half. The
        // single byte 97 gives a = 98, b = 98, hence 0x00620062.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

// The caller must have checked that four bytes exist from `at` on. The unsigned cast keeps bytes
// of 0x80 and above from spreading their sign over the higher bits.
uint32_t bigEndianAt(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The length counts the data alone, while the CRC covers the type and the data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    putBigEndian(out, crc32(typed));
}

// A zlib stream of stored blocks; empty when the stream is anything else.
std::string inflateStored(const std::string& z) {
    // Two header bytes and the four of the checksum are the least that the reads below rely on.
    if (z.size() < 6) return "";
    unsigned cmf = static_cast<unsigned char>(z[0]), flg = static_cast<unsigned char>(z[1]);
    // The method must be deflate, the two bytes read as one number must divide by 31, and a preset
    // dictionary is refused. The writer's 0x78 0x01 is 30721 = 31 * 991.
    if ((cmf & 0x0F) != 8 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20)) return "";
    std::string out;
    size_t at = 2;
    for (;;) {
        if (at >= z.size()) return "";
        unsigned header = static_cast<unsigned char>(z[at]);
        // A stored block's header fills its own byte: the rest of the byte is padding.
        if ((header >> 1 & 3) != 0) return "";
        if (at + 5 > z.size()) return "";
        unsigned length = static_cast<unsigned char>(z[at + 1]) | static_cast<unsigned char>(z[at + 2]) << 8;
        unsigned inverse = static_cast<unsigned char>(z[at + 3]) | static_cast<unsigned char>(z[at + 4]) << 8;
        at += 5;
        // The length is stored twice, the second time with its bits inverted; a mismatch means
        // this isn't a block boundary.
        if ((length ^ 0xFFFF) != inverse || at + length > z.size()) return "";
        out.append(z, at, length);
        at += length;
        if (header & 1) break;
    }
    // The checksum is high byte first, unlike the block lengths, and covers the unpacked bytes.
    if (at + 4 > z.size() || bigEndianAt(z, at) != adler32(out)) return "";
    return out;
}

// Picks whichever neighbour is nearest to a + b - c, ties going to a, then b. With a = 10, b = 20,
// c = 12 the estimate is 18, the distances are 8, 2 and 6, and b wins.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

}  // namespace

// The input has four bytes a pixel either way; without alpha the fourth is skipped.
bool writeRgbaAsPng(const std::string& path, const uint8_t* rgba, int width, int height, bool withAlpha) {
    const size_t channels = withAlpha ? 4 : 3;
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * channels + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        const uint8_t* in = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) raw.append(reinterpret_cast<const char*>(in + x * 4), channels);
    }
    std::string z = "\x78\x01";
    // The test for 0 gives empty data its one final block. 70000 bytes become blocks of 65535 and
    // 4465, only the second flagged as last.
    for (size_t at = 0; at == 0 || at < raw.size(); at += LARGEST_STORED_BLOCK) {
        size_t length = std::min(LARGEST_STORED_BLOCK, raw.size() - at);
        bool last = at + length >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(length & 0xFF);
        z += static_cast<char>(length >> 8);
        z += static_cast<char>(~length & 0xFF);
        z += static_cast<char>((~length >> 8) & 0xFF);
        z.append(raw, at, length);
    }
    putBigEndian(z, adler32(raw));

    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // 8 bits, RGB or RGBA, deflate, no filter, no interlace
    header += std::string(withAlpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
    std::string file(reinterpret_cast<const char*>(SIGNATURE), sizeof SIGNATURE);
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", z);
    putChunk(file, "IEND", "");

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The flush and the close come before `ok` in their tests, so both run even after a short
    // write. A failure can leave a partial file behind.
    ok = std::fflush(out) == 0 && ok;
    return std::fclose(out) == 0 && ok;
}

bool readPngAsRgba(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string bytes = whole.str();
    if (bytes.size() < 8 || bytes.compare(0, 8, reinterpret_cast<const char*>(SIGNATURE), 8) != 0) return false;
    uint32_t w = 0, h = 0;
    int channels = 0;
    std::string z;
    bool ended = false;
    // A chunk takes 12 bytes besides its data: length, type and CRC. This condition also keeps the
    // subtraction below from wrapping under zero.
    for (size_t at = 8; at + 12 <= bytes.size() && !ended;) {
        uint32_t length = bigEndianAt(bytes, at);
        if (length > bytes.size() - at - 12) return false;
        std::string type = bytes.substr(at + 4, 4);
        std::string data = bytes.substr(at + 8, length);
        if (crc32(type + data) != bigEndianAt(bytes, at + 8 + length)) return false;
        at += 12 + length;
        if (type == "IHDR") {
            // The fixed size is what allows reading up to data[12] below.
            if (length != 13) return false;
            w = bigEndianAt(data, 0);
            h = bigEndianAt(data, 4);
            int depth = static_cast<unsigned char>(data[8]), colour = static_cast<unsigned char>(data[9]);
            if (depth != 8 || (colour != 2 && colour != 6) || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return false;
            channels = colour == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks at any byte, so they are
            // joined before unpacking.
            z += data;
        } else if (type == "IEND") {
            ended = true;
        }
    }
    // Zero channels means no IHDR was met. Chunks of other types have been passed over once their
    // CRC matched.
    if (!ended || channels == 0 || w == 0 || h == 0 || w > LARGEST_SIDE || h > LARGEST_SIDE) return false;
    std::string raw = inflateStored(z);
    const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(channels);
    // This also catches a refused stream: its "" can't match, since h is at least 1 and each row
    // has a filter byte.
    if (raw.size() != static_cast<size_t>(h) * (stride + 1)) return false;
    // The row above the first counts as zeros.
    std::vector<uint8_t> previous(stride, 0), row(stride);
    // Filling with 255 makes RGB pictures opaque, as only three channels are then stored. From
    // here on a bad filter returns false with `rgba` already overwritten, though width and height
    // are untouched.
    rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* line = reinterpret_cast<const uint8_t*>(raw.data()) + y * (stride + 1);
        int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // The neighbours are bytes of the same channel, already unfiltered: a to the left, b
            // above, c above left. Left of the first pixel they are 0.
            int a = i >= static_cast<size_t>(channels) ? row[i - static_cast<size_t>(channels)] : 0;
            int b = previous[i];
            int c = i >= static_cast<size_t>(channels) ? previous[i - static_cast<size_t>(channels)] : 0;
            int x = line[1 + i];
            switch (filter) {
                case 0: break;
                case 1: x += a; break;
                case 2: x += b; break;
                case 3: x += (a + b) / 2; break;
                case 4: x += paeth(a, b, c); break;
                default: return false;
            }
            // The sum wraps modulo 256, as the filters require: 200 + 100 is stored as 44.
            row[i] = static_cast<uint8_t>(x);
        }
        for (uint32_t px = 0; px < w; ++px)
            for (int k = 0; k < channels; ++k)
                rgba[(static_cast<size_t>(y) * w + px) * 4 + static_cast<size_t>(k)] = row[px * static_cast<size_t>(channels) + static_cast<size_t>(k)];
        // The finished row becomes the one above; the stale bytes now in `row` are overwritten
        // before they are read.
        previous.swap(row);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
