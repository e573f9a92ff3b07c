// SPDX-License-Identifier: MIT
// PNG output of rendered images.
#include <png.h>

#include <cstring>
#include <vector>

#include "pc/render.h"

int pcWritePng(const char* path, const uint32_t* rgb, int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    std::vector<uint8_t> bytes(size_t(width) * height * 3);
    uint8_t* p = bytes.data();
    for (size_t k = 0; k < size_t(width) * height; k++) {
        *p++ = uint8_t(rgb[k] >> 16);
        *p++ = uint8_t(rgb[k] >> 8);
        *p++ = uint8_t(rgb[k]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, path, 0, bytes.data(), 0, nullptr);
    png_image_free(&image);
    return ok ? 0 : 1;
}
