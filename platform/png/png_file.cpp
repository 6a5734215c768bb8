/*
 * Writes RGBA pixels out as an 8-bit PNG and reads one back as RGBA. Writing goes row by row
 * through libpng's full interface, whose errors jump back to the setjmp point; reading uses the
 * simplified png_image calls, which return failure instead.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool writeRgbaAsPng(const std::string& path, const uint8_t* rgba, int width, int height, bool withAlpha) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    const int channels = withAlpha ? 4 : 3;
    // Built before setjmp, so a jump back after an error does not skip its construction and the
    // return still frees it.
    std::vector<uint8_t> row(static_cast<size_t>(width) * static_cast<size_t>(channels));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                row[static_cast<size_t>(x * channels + c)] = in[x * 4 + c];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool ok = std::fflush(file) == 0;
    // fclose comes first in the test, so the file is closed even when the flush failed.
    return std::fclose(file) == 0 && ok;
}

bool readPngAsRgba(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the format set above: 320 x 200 in RGBA is 256000 bytes. On a later
    // failure rgba has changed but width and height have not.
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}
