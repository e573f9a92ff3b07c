// SPDX-License-Identifier: MIT
// Fuzzes the decoding of authors' pictures (PNG, JPEG with its orientation
// tag, GIF): whatever the bytes, a picture either is refused with a reason
// or comes out as width x height RGBA pixels within the decoder's bound,
// and its fitted size lies within the screen.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/picture/picture.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Rgba image;
    std::string kind;
    if (!decodePicture(bytes, image, kind).empty()) return 0;
    require(image.width > 0 && image.height > 0);
    require(uint64_t(image.width) * uint64_t(image.height) <= uint64_t(1) << 26);
    require(image.pixels.size() == size_t(image.width) * size_t(image.height) * 4);
    int w, h;
    fittedSize(image.width, image.height, w, h);
    require(w >= 1 && w <= ScreenPicture::kWidth && h >= 1 && h <= ScreenPicture::kHeight);
    return 0;
}
