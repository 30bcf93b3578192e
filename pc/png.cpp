// PNG files through libpng's simplified interface: 8-bit RGB out, and in
// whatever libpng reads (any bit depth, palette, grey, alpha), converted to
// 8-bit RGB.
#include "pc/png.h"

#include <png.h>

#include <cstring>

#include "pc/pc.h"

namespace pc {

namespace {

constexpr uint32_t MAX_SIDE = 16384;  // larger pictures are not ours

}  // namespace

bool write_png(const std::string &path, int width, int height, const uint8_t *rgb) {
    if (width <= 0 || height <= 0 || uint32_t(width) > MAX_SIDE || uint32_t(height) > MAX_SIDE || !rgb)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb, 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool read_png(const std::string &path, int *width, int *height, std::vector<uint8_t> *rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE || image.height > MAX_SIDE) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // Transparent pixels come out over black, as the screen would show them.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    *rgb = std::move(pixels);
    return true;
}

bool Machine::screenshot(const std::string &png_path) const {
    int w = 0, h = 0;
    std::string rgb = picture_rgb(&w, &h);
    if (rgb.empty()) return false;
    return write_png(png_path, w, h, reinterpret_cast<const uint8_t *>(rgb.data()));
}

}  // namespace pc
