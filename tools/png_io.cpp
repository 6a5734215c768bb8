/*
 * Writes indexed pictures as RGBA PNGs through libpng, reads PNGs back as 8-bit RGBA, and finds
 * the palette entry closest to a colour. Both PNG functions keep libpng's order: create the
 * structs, set the jump point, attach the file, handle the header, then the rows. A libpng error
 * after that point jumps back to the setjmp, where the structs are freed and an exception is
 * thrown.
 */
#include "tools/png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

void writePalettePng(const std::filesystem::path& file, const Picture& picture, const Palette& palette, bool zeroTransparent) {
    std::unique_ptr<FILE, FileCloser> out(std::fopen(file.string().c_str(), "wb"));
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(file.string() + ": the PNG could not be written");
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 4);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint8_t e = picture.pixels[static_cast<size_t>(y * picture.width + x)];
            const Rgb& c = palette[e];
            uint8_t* px = &row[static_cast<size_t>(x) * 4];
            px[0] = widen(c.red);
            px[1] = widen(c.green);
            px[2] = widen(c.blue);
            // Only entry 0 can turn transparent, and its colour is still written.
            px[3] = (zeroTransparent && e == 0) ? 0 : 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

RgbaImage readPng(const std::filesystem::path& file) {
    std::unique_ptr<FILE, FileCloser> in(std::fopen(file.string().c_str(), "rb"));
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    RgbaImage image;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(file.string() + ": not a readable PNG");
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    // These four bring the input to 8-bit RGBA: palettes and low-depth greys are expanded, 16 bits
    // cut to 8, grey made RGB and a missing alpha filled with 255.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Has to follow the transforms, so that info describes the converted rows.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    // Checked before the buffer is sized, which holds it to 64 MiB. This throw does not go through
    // the setjmp branch, so the structs are freed here too.
    if (image.width > 4096 || image.height > 4096) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(file.string() + ": larger than 4096 pixels");
    }
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // The pointers lead into image.rgba, which must not be resized until png_read_image is done.
    for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = &image.rgba[static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

uint8_t nearestEntry(const Palette& palette, Rgb colour, int first, int last) {
    int best = first;
    long bestDistance = -1;
    for (int e = first; e <= last; ++e) {
        const Rgb& c = palette[static_cast<size_t>(e)];
        long dr = c.red - colour.red, dg = c.green - colour.green, db = c.blue - colour.blue;
        // The same weights as distance in mapFullScreenPicture, so both judge closeness alike:
        // being two steps off costs 12 in red, 16 in green and 8 in blue.
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // Strictly less, so the lowest entry wins a tie; -1 means nothing has been compared yet.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    return static_cast<uint8_t>(best);
}
