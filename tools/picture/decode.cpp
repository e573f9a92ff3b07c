// SPDX-License-Identifier: MIT
// Decoding an author's picture: PNG through libpng, JPEG through libjpeg-
// turbo, GIF through giflib.
#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "tools/gif/gifwrite.h"
#include "tools/picture/picture.h"

namespace {

// The most pixels a picture may have once decoded: 256 MiB of RGBA, past
// what any camera takes, so that a small file claiming a vast size is
// refused before anything is allocated for it.
constexpr uint64_t kMostPixels = uint64_t(1) << 26;

// Takes 64-bit sides so that the product of two 32-bit sizes cannot wrap round and slip under the
// limit. The limit itself passes: 8192x8192 is exactly 1 << 26 pixels. An empty string means the
// size is acceptable.
std::string sizeError(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) return "the picture is empty";
    if (width * height > kMostPixels) {
        return std::to_string(width) + "x" + std::to_string(height) + " pixels are more than this tool takes (" +
               std::to_string(kMostPixels >> 20) + " million)";
    }
    return "";
}

// The length is tested first, so a file shorter than the signature is never read past its end.
bool startsWith(const std::vector<uint8_t>& bytes, const char* magic, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// ---- PNG

std::string decodePng(const std::vector<uint8_t>& bytes, Rgba& image) {
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return png.message;
    std::string error = sizeError(png.width, png.height);
    if (error.empty()) {
        // Asking for RGBA makes libpng convert palette, grey and 16-bit pictures itself. The
        // format must be set before PNG_IMAGE_SIZE, which works out the buffer from it.
        png.format = PNG_FORMAT_RGBA;
        image.width = int(png.width);
        image.height = int(png.height);
        image.pixels.resize(PNG_IMAGE_SIZE(png));
        // A row stride of 0 means rows packed without gaps, as Rgba keeps them. No background is
        // needed, because the alpha channel is kept.
        if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) error = png.message;
    }
    png_image_free(&png);
    return error;
}

// ---- JPEG

// The orientation tag of the JPEG's Exif block (1 to 8, 1 upright), or 1.
// Every read is checked against the end of the segment it lies in.
int exifOrientation(const std::vector<uint8_t>& bytes) {
    size_t at = 2;  // past the start-of-image marker
    // Walks the segments: FFh, a marker, then a big-endian length that counts its own two bytes
    // but not the marker's. A length of 16 thus leaves 14 bytes of content and moves `at` on by
    // 18. A length under 2 would make `n` below wrap round.
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const int marker = bytes[at + 1];
        const size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (marker == 0xDA || length < 2 || at + 2 + length > bytes.size()) break;  // the image data begins
        const uint8_t* seg = &bytes[at + 4];
        const size_t n = length - 2;
        // Other data can share this marker, so the Exif signature is tested too. 14 bytes are the
        // signature's 6 and the 8 of the TIFF header, which is what the reads up to u32(4) need.
        if (marker == 0xE1 && n >= 14 && std::memcmp(seg, "Exif\0\0", 6) == 0) {
            const uint8_t* tiff = seg + 6;
            const size_t size = n - 6;
            const bool little = tiff[0] == 'I';
            // The header's first letter gives the byte order of all that follows: the bytes 06 00
            // are 6 after an 'I', 00 06 are 6 otherwise. Offsets count from `tiff`, not from the
            // segment.
            auto u16 = [&](size_t p) { return little ? tiff[p] | tiff[p + 1] << 8 : tiff[p] << 8 | tiff[p + 1]; };
            auto u32 = [&](size_t p) { return uint32_t(little ? u16(p) | u16(p + 2) << 16 : u16(p) << 16 | u16(p + 2)); };
            const size_t ifd = u32(4);
            if (ifd + 2 > size) return 1;
            const size_t entries = size_t(u16(ifd));
            // The entry count comes from the file, so the loop also stops at the last 12-byte
            // entry that fits whole.
            for (size_t k = 0; k < entries && ifd + 2 + k * 12 + 12 <= size; k++) {
                const size_t entry = ifd + 2 + k * 12;
                // Type 3 is a 16-bit number, small enough to be stored in the entry itself, at
                // byte 8, rather than at an offset.
                if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
                    const int value = u16(entry + 8);
                    return value >= 1 && value <= 8 ? value : 1;
                }
            }
            return 1;
        }
        at += 2 + length;
    }
    return 1;
}

// Turns the decoded picture upright: orientations 5 to 8 swap its sides.
void orient(Rgba& image, int orientation) {
    if (orientation == 1) return;
    // The pixels are moved out, so `image` holds nothing useful until the turned picture is moved
    // back in at the end.
    const Rgba in = std::move(image);
    const int w = in.width, h = in.height;
    Rgba out;
    const bool swap = orientation >= 5;
    out.width = swap ? h : w;
    out.height = swap ? w : h;
    out.pixels.resize(in.pixels.size());
    for (int y = 0; y < out.height; y++) {
        for (int x = 0; x < out.width; x++) {
            int sx = x, sy = y;
            // Each case finds the source pixel for a target pixel, not the reverse. With
            // orientation 6 and a 4x3 source the result is 3x4: its top right pixel, x = 2 and y =
            // 0, comes from sx = 0, sy = 0, so the picture turns clockwise.
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x, sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y, sy = x; break;
                case 6: sx = y, sy = h - 1 - x; break;
                case 7: sx = w - 1 - y, sy = h - 1 - x; break;
                case 8: sx = w - 1 - y, sy = x; break;
            }
            std::memcpy(&out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * 4],
                        &in.pixels[(size_t(sy) * size_t(w) + size_t(sx)) * 4], 4);
        }
    }
    image = std::move(out);
}

// The smallest of the decoder's scalings that still gives the fitted screen
// picture two source pixels for each of its own: a large photograph is then
// decoded at a fraction of its size, in a fraction of the time.
tjscalingfactor jpegScale(int width, int height, bool sideways) {
    int w, h;
    // The decoder scales the picture as stored, before it is turned. The fit is therefore asked
    // for with the sides as they will be seen, then swapped back to compare with the stored ones.
    fittedSize(sideways ? height : width, sideways ? width : height, w, h);
    if (sideways) std::swap(w, h);
    // Full size is the fallback when no reduction leaves enough pixels; factors that enlarge are
    // passed over. If the fit is 320x200, 4000x3000 must keep 640x400: 1/4 gives 1000x750 and will
    // do, 1/8 gives 500x375 and will not.
    tjscalingfactor best = {1, 1};
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int k = 0; factors && k < count; k++) {
        const tjscalingfactor f = factors[k];
        if (f.num > f.denom) continue;
        if (TJSCALED(width, f) >= 2 * w && TJSCALED(height, f) >= 2 * h &&
            TJSCALED(width, f) < TJSCALED(width, best)) {
            best = f;
        }
    }
    return best;
}

std::string decodeJpeg(const std::vector<uint8_t>& bytes, Rgba& image) {
    // The handle is freed on every return. Error texts live in it, but they are copied into the
    // returned string before it goes.
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    if (!tj) return "cannot start the JPEG decoder";
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(tj.get(), bytes.data(), bytes.size(), &width, &height, &subsampling, &colourspace) != 0) {
        return tjGetErrorStr2(tj.get());
    }
    // TurboJPEG does not convert these colour spaces to RGBA.
    if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) return "a CMYK JPEG: save it in RGB";
    const int orientation = exifOrientation(bytes);
    const tjscalingfactor scale = jpegScale(width, height, orientation >= 5);
    // The size limit is applied to the scaled size, the one allocated, so a photograph over the
    // limit as stored can still be taken.
    image.width = TJSCALED(width, scale);
    image.height = TJSCALED(height, scale);
    if (std::string error = sizeError(uint64_t(image.width), uint64_t(image.height)); !error.empty()) return error;
    image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
    // Progressive pictures with an absurd number of scans are refused:
    // they would take minutes to decode.
    if (tjDecompress2(tj.get(), bytes.data(), bytes.size(), image.pixels.data(), image.width, 0, image.height,
                      TJPF_RGBA, TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(tj.get()) != TJERR_WARNING) {
        // Only a fatal error gets here; after a mere warning the pixels decoded are kept.
        return tjGetErrorStr2(tj.get());
    }
    orient(image, orientation);
    return "";
}

// ---- GIF


struct Cursor {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// giflib's read callback. At the end of the data it returns fewer bytes than wanted, down to 0,
// which giflib takes as a failed read. `at` never passes the size, so the subtraction cannot wrap.
int readMemory(GifFileType* gif, GifByteType* to, int want) {
    auto* c = static_cast<Cursor*>(gif->UserData);
    size_t n = std::min(size_t(want), c->bytes->size() - c->at);
    std::memcpy(to, c->bytes->data() + c->at, n);
    c->at += n;
    return int(n);
}

// The rows of an interlaced image come in four passes.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; y++) rows.push_back(y);
        return rows;
    }
    // For a height of 10 the rows arrive as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

// Paints the first image on the logical screen, which starts out
// transparent: what it leaves uncovered, and its transparent colour, show
// black.
std::string paintFirstImage(GifFileType* gif, int transparent, Rgba& image) {
    if (DGifGetImageDesc(gif) != GIF_OK) return gifErrorText(gif->Error);
    const GifImageDesc& d = gif->Image;
    // The image's own colour table goes before the one shared by the whole file.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map) return "the GIF has no colour table";
    // The image has a size of its own, apart from the logical screen's, so it is checked as well.
    if (std::string error = sizeError(uint64_t(d.Width), uint64_t(d.Height)); !error.empty()) return error;
    std::vector<GifPixelType> line(size_t(d.Width));
    for (int y : rowOrder(d.Height, d.Interlace)) {
        // Each row is read even when it falls outside the screen, since the compressed data can
        // only be decoded in sequence.
        if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) return gifErrorText(gif->Error);
        const int row = d.Top + y;
        if (row < 0 || row >= image.height) continue;
        for (int x = 0; x < d.Width; x++) {
            const int col = d.Left + x;
            // Pixels outside the screen are clipped, and an index beyond the colour table is left
            // transparent.
            if (col < 0 || col >= image.width || line[size_t(x)] == transparent || line[size_t(x)] >= map->ColorCount) continue;
            const GifColorType& c = map->Colors[line[size_t(x)]];
            uint8_t* p = &image.pixels[(size_t(row) * size_t(image.width) + size_t(col)) * 4];
            p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
        }
    }
    return "";
}

std::string decodeGif(const std::vector<uint8_t>& bytes, Rgba& image) {
    // Declared before `gif`, so it outlives the handle that reads through it.
    Cursor cursor{&bytes};
    int error = 0;
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpen(&cursor, readMemory, &error), [](GifFileType* g) {
        int ignored;
        DGifCloseFile(g, &ignored);
    });
    if (!gif) return gifErrorText(error);
    if (std::string e = sizeError(uint64_t(gif->SWidth), uint64_t(gif->SHeight)); !e.empty()) return e;
    image.width = gif->SWidth;
    image.height = gif->SHeight;
    image.pixels.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    // -1 matches no pixel, as indices are unsigned bytes.
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return gifErrorText(gif->Error);
        if (record == IMAGE_DESC_RECORD_TYPE) return paintFirstImage(gif.get(), transparent, image);
        if (record == TERMINATE_RECORD_TYPE) return "the GIF holds no image";
        if (record != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return gifErrorText(gif->Error);
        GraphicsControlBlock control;
        // The block's first byte is its length, the data follows. The setting applies to the image
        // after it, and a later control block replaces an earlier one.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
            transparent = control.TransparentColor;
        }
        // The remaining sub-blocks must be read up to the null one before the next record can be
        // asked for.
        while (block) {
            if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return gifErrorText(gif->Error);
        }
    }
}

}  // namespace

// The format is chosen by the leading bytes alone. When none match, `kind` keeps the caller's
// value. After an error `image` may already have a size and part of its pixels, so it is
// meaningful only when "" is returned.
std::string decodePicture(const std::vector<uint8_t>& bytes, Rgba& image, std::string& kind) {
    image = Rgba();
    if (startsWith(bytes, "\x89PNG", 4)) {
        kind = "PNG";
        return decodePng(bytes, image);
    }
    if (startsWith(bytes, "\xFF\xD8\xFF", 3)) {
        kind = "JPEG";
        return decodeJpeg(bytes, image);
    }
    if (startsWith(bytes, "GIF8", 4)) {
        kind = "GIF";
        return decodeGif(bytes, image);
    }
    return "not a PNG, JPEG or GIF picture";
}
