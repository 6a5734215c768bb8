#pragma once
// PNG files of RGBA pixels (the alpha is dropped unless asked for: screens are opaque).
// Built through libpng, or without it (null/png_stored.cpp): written uncompressed, and
// only such read.
#include <cstdint>
#include <string>
#include <vector>

bool writeRgbaAsPng(const std::string& path, const uint8_t* rgba, int width, int height, bool withAlpha = false);

// Reads an 8-bit RGB or RGBA PNG into RGBA bytes; false when it is not one (or, without
// libpng, when it is compressed).
bool readPngAsRgba(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);
