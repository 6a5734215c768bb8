// Screenshots without libpng: PNG files whose pixels are stored, not compressed. A
// screen is 190 KB that way, and nothing in the page needs to read one back.
#include <cstdio>
#include <string>

#include "../png/png_file.h"

namespace {

// Bit-by-bit CRC-32, low bit first. The inversion on entry undoes the one on return, so an earlier
// result passed as crc carries on over further bytes.
uint32_t crcOf(const uint8_t* bytes, size_t length, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        // 0 - 1 wraps to all ones and 0 - 0 stays 0, so the polynomial is applied only when the
        // bit shifted out is set.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBig(std::string& out, uint32_t value) {
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers the type and the data. The type must have
// at least four characters.
void chunk(std::string& out, const char* type, const std::string& data) {
    putBig(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBig(out, crcOf(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// A zlib stream of stored deflate blocks.
std::string storedZlib(const std::string& raw) {
    std::string out("\x78\x01", 2);
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        // Adler-32, taken over the raw bytes and not the block headers; reducing at each step
        // keeps both sums below 65521.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    // A block's length has 16 bits: 70000 bytes become blocks of 65535 and 4465, the second marked
    // last. Empty input still gets one final block.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        // The length is repeated inverted, low byte first like the length itself, whereas the
        // closing checksum goes high byte first.
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    putBig(out, b << 16 | a);
    return out;
}

}  // namespace

bool writeRgbaAsPng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::string header;
    putBig(header, static_cast<uint32_t>(width));
    putBig(header, static_cast<uint32_t>(height));
    // The explicit count keeps the zero bytes, at which the literal would otherwise end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            // Three of each four bytes are kept; alpha is dropped.
            raw.append(reinterpret_cast<const char*>(p), 3);
        }
    }
    std::string file("\x89PNG\r\n\x1a\n", 8);
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", storedZlib(raw));
    chunk(file, "IEND", "");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Closing comes first so that it happens even after a short write, and its own result catches
    // buffered bytes that fail to reach the file.
    return std::fclose(out) == 0 && ok;
}

// Reports failure for every path and leaves the output arguments untouched.
bool readPngAsRgba(const std::string&, std::vector<uint8_t>&, int&, int&) { return false; }
