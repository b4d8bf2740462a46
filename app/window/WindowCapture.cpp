/*
 * Copies the back buffer of the current OpenGL context into memory and writes it as an RGB PNG
 * through libpng. It must be called after drawing and before the buffers are swapped, because a
 * swap leaves the back buffer's contents undefined. A failure returns false with the reason in
 * error.
 */
#include "app/window/WindowCapture.h"

#include <GL/gl.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace hc {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WindowCapture::writePng(const std::filesystem::path& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels to capture";
        return false;
    }
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<unsigned char> pixels(w * h * 3);
    // OpenGL pads rows to 4 bytes by default: a width of 5 would take 16 bytes a row, not 15, and
    // overrun pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    const std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        error = file.string() + ": cannot be written (check the folder exists and is writable)";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory for the PNG writer";
        return false;
    }
    // OpenGL's rows run bottom-up; the PNG's top-down.
    std::vector<png_bytep> rows(h);
    // With h = 3, row 0 of the PNG points at OpenGL's row 2.
    for (std::size_t y = 0; y < h; ++y) rows[y] = pixels.data() + (h - 1 - y) * w * 3;
    // libpng reports errors by jumping back here. The vectors and the file handle are built before
    // this point, so returning still releases them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = file.string() + ": writing the PNG failed (disk full?)";
        return false;
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace hc
