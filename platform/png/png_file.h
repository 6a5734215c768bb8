#pragma once
// PNG files of RGBA pixels (the alpha is dropped: screens are opaque).
#include <cstdint>
#include <string>

bool writeRgbaAsPng(const std::string& path, const uint8_t* rgba, int width, int height);
