// SPDX-License-Identifier: MIT
#include "tools/gif/gifwrite.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

#include "tools/files/files.h"

namespace {

// giflib's encoder writes through this into memory: the file is then made
// in one piece, with the user's umask (giflib's own file opening creates
// its files with mode 0600, which keeps a web server from serving them).
int append(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Encodes the picture into `out`. Returns "" or what went wrong.
std::string encodeGif(std::vector<uint8_t>& out, const uint8_t* pixels, int width, int height,
                      const uint8_t palette[768]) {
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append, &error);
    if (!gif) return std::string("cannot start a GIF: ") + gifErrorText(error);

    GifColorType colours[256];
    for (int k = 0; k < 256; k++) {
        auto eight = [](uint8_t v) { return GifByteType((v & 63) << 2 | (v & 63) >> 4); };
        colours[k] = {eight(palette[k * 3]), eight(palette[k * 3 + 1]), eight(palette[k * 3 + 2])};
    }
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(256, colours), GifFreeMapObject);
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int row = 0; ok && row < height; row++) {
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(pixels + size_t(row) * size_t(width)), width) == GIF_OK;
    }
    std::string result = ok ? "" : std::string("cannot encode the GIF: ") + gifErrorText(gif->Error);
    if (EGifCloseFile(gif, &error) != GIF_OK && result.empty()) {
        result = std::string("cannot finish the GIF: ") + gifErrorText(error);
    }
    return result;
}

}  // namespace

std::string gifErrorText(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "a broken GIF";
}

std::string writeGif(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t palette[768]) {
    std::vector<uint8_t> bytes;
    std::string error = encodeGif(bytes, pixels, width, height, palette);
    if (!error.empty()) return path + ": " + error;
    return writeWholeFile(path, bytes.data(), bytes.size());
}
