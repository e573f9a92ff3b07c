// SPDX-License-Identifier: MIT
// Pictures: half blocks through the screen writer, or the whole 320x200
// screen as a kitty graphics image (zlib-compressed RGB) or a sixel image.
#include "pc/terminal/picture.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "pc/machine.h"
#include "pc/render.h"
#include "pc/terminal/blocks.h"
#include "pc/terminal/escapes.h"

namespace {

constexpr uint32_t kImageEveryFrames = 4;   // image updates at most ~17 a second
constexpr uint32_t kBlocksEveryFrames = 2;  // a fade in RGB cells: 16 of its 32 steps
// Updates after the first of a picture (images, or half blocks in RGB):
// 300 KB a second, with 150 KB to start. A fade (half a second) of the
// splash as a 500x375 sixel image then shows black, three steps and the
// end, some 500 KB (an image every fourth frame was 9 images, 1.7 MB). xterm
// takes in sixel images at over 10 MB a second, so this is for slower
// links and terminals, and for the bytes themselves.
constexpr long long kPaceBytesPerSecond = 300'000, kPaceBurstBytes = 150'000;
// The cell size when no answer tells it: a VT340's.
constexpr int kGuessCellWidth = 10, kGuessCellHeight = 20;
// Cell sizes in pixels that fonts really have; answers that imply others
// are not believed.
constexpr int kMinCellWidth = 2, kMaxCellWidth = 64, kMinCellHeight = 4, kMaxCellHeight = 128;
// An image larger than 4 screen pixels a picture pixel across shows nothing
// more (and 1280x960 palette indices are 1.2 MB).
constexpr int kMaxImageWidth = 4 * int(PC_GFX_WIDTH), kMaxImageHeight = kMaxImageWidth * 3 / 4;

void base64(const uint8_t* data, size_t n, std::string& out) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t k = 0; k < n; k += 3) {
        uint32_t v = uint32_t(data[k]) << 16;
        if (k + 1 < n) v |= uint32_t(data[k + 1]) << 8;
        if (k + 2 < n) v |= data[k + 2];
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += k + 1 < n ? digits[v >> 6 & 63] : '=';
        out += k + 2 < n ? digits[v & 63] : '=';
    }
}

// The cell area at 4:3 for the image, and its size in pixels.
struct Area {
    int col, row, cols, rows;
    int width, height;
};

Area imageArea(const TermPicture* p, const TermScreen* s) {
    int cw = p->cellWidth ? p->cellWidth : kGuessCellWidth;
    int ch = p->cellHeight ? p->cellHeight : kGuessCellHeight;
    // One row is kept free: a sixel image that touches the bottom scrolls.
    long long availW = std::min<long long>(kMaxImageWidth, (long long)s->cols * cw);
    long long availH = std::min<long long>(kMaxImageHeight, (long long)std::max(1, s->rows - 1) * ch);
    if (p->maxWidth) availW = std::min<long long>(availW, p->maxWidth), availH = std::min<long long>(availH, p->maxHeight);
    int width = int(std::min(availW, availH * 4 / 3));
    int height = width * 3 / 4;
    Area a;
    a.width = std::max(1, width);
    a.height = std::max(1, height);
    a.cols = std::max(1, (a.width + cw - 1) / cw);
    a.rows = std::max(1, (a.height + ch - 1) / ch);
    a.col = (s->cols - a.cols) / 2;
    a.row = (s->rows - a.rows) / 2;
    return a;
}

void sixelRun(int count, char c, std::string& out) {
    if (count > 3) out += '!' + std::to_string(count) + c;
    else out.append(size_t(count), c);
}

void drawSixel(const TermPicture* p, const TermScreen* s, std::string& out) {
    Area a = imageArea(p, s);
    // Sixel images are not scaled by the terminal: sample to the area, each
    // pixel from the picture pixel under its centre.
    std::vector<uint8_t> pixels(size_t(a.width) * size_t(a.height));
    for (int y = 0; y < a.height; y++) {
        const uint8_t* src = pcVgaMem + ((2 * y + 1) * int(PC_GFX_HEIGHT) / (2 * a.height)) * int(PC_GFX_WIDTH);
        for (int x = 0; x < a.width; x++)
            pixels[size_t(y * a.width + x)] = src[(2 * x + 1) * int(PC_GFX_WIDTH) / (2 * a.width)];
    }
    uint32_t palette[256];
    for (int k = 0; k < 256; k++) palette[k] = pcDacRgb(k);
    out += esc::cursorTo(a.col, a.row);
    termSixel(pixels.data(), a.width, a.height, palette, out);
}

void drawKitty(const TermPicture* p, const TermScreen* s, std::string& out) {
    Area a = imageArea(p, s);
    std::vector<uint8_t> rgb(PC_GFX_WIDTH * PC_GFX_HEIGHT * 3);
    for (size_t k = 0; k < PC_GFX_WIDTH * PC_GFX_HEIGHT; k++) {
        uint32_t c = pcDacRgb(pcVgaMem[k]);
        rgb[3 * k] = uint8_t(c >> 16);
        rgb[3 * k + 1] = uint8_t(c >> 8);
        rgb[3 * k + 2] = uint8_t(c);
    }
    out += esc::cursorTo(a.col, a.row);
    termKittyImage(rgb.data(), PC_GFX_WIDTH, PC_GFX_HEIGHT, a.cols, a.rows, out);
}

}  // namespace

void termPictureSetup(TermPicture* p, int kind, int cols, int rows, const TermPixelAnswers& a) {
    *p = TermPicture{};
    p->kind = kind;
    cols = std::max(1, cols), rows = std::max(1, rows);
    // A cell size from an area of cols x rows cells, if it is one a font has.
    auto cellsFrom = [&](int width, int height) {
        int cw = width / cols, ch = height / rows;
        if (cw < kMinCellWidth || cw > kMaxCellWidth || ch < kMinCellHeight || ch > kMaxCellHeight) return false;
        p->cellWidth = cw, p->cellHeight = ch;
        return true;
    };
    if (a.sixelWidth > 0 && a.sixelHeight > 0 && a.sixelWidth <= (long long)cols * kMaxCellWidth &&
        a.sixelHeight <= (long long)rows * kMaxCellHeight) {
        p->maxWidth = a.sixelWidth, p->maxHeight = a.sixelHeight;
    }
    // Where the window size is not told (xterm keeps it to itself unless
    // allowed), the sixel geometry is the window's size, or less.
    if (!cellsFrom(a.textWidth, a.textHeight) && p->maxWidth) cellsFrom(p->maxWidth, p->maxHeight);
}

void termPictureReset(TermPicture* p) { p->imageShown = p->blocksShown = 0; }

namespace {

// Whether an update may go now, `shown` telling whether this is the first of
// a picture (which always goes and starts a fresh budget).
bool paceAllows(TermPicture* p, int shown, uint32_t frame, uint32_t everyFrames) {
    if (!shown) {
        p->credit = kPaceBurstBytes;
        p->creditAt = frame;
        return true;
    }
    long long earned = (long long)(frame - p->creditAt) * kPaceBytesPerSecond / (long long)PC_FRAME_HZ;
    p->credit = std::min(kPaceBurstBytes, p->credit + earned);
    p->creditAt = frame;
    return frame - p->sentAt >= everyFrames && p->credit >= 0;
}

// An update larger than the budget delays the next by at most the time the
// burst takes to earn, so that the last state of a fade is never long late.
void paid(TermPicture* p, uint32_t frame, size_t bytes) {
    p->credit = std::max(-kPaceBurstBytes, p->credit - (long long)bytes);
    p->sentAt = frame;
}

}  // namespace

int termPictureDraw(TermPicture* p, TermScreen* s, TermGrid* grid, int utf8, int palette, std::string& out) {
    uint32_t frame = pcFrame();
    size_t before = out.size();
    if (p->kind == TERM_PICTURE_BLOCKS) {
        // Through the palette a fade is palette changes alone, and cheap.
        if (!palette && !paceAllows(p, p->blocksShown, frame, kBlocksEveryFrames)) return 0;
        termComposePicture(grid, s->cols, s->rows, utf8, palette, s->caps.colours);
        termScreenDraw(s, *grid, out);
        p->blocksShown = 1;
        paid(p, frame, out.size() - before);
        return 1;
    }
    if (!paceAllows(p, p->imageShown, frame, kImageEveryFrames)) return 0;
    // The text goes (and with it the scrolling region, which would scroll
    // a sixel image that reaches its bottom); it is drawn afresh on return.
    if (!p->imageShown) termScreenBlank(s, out);
    if (p->kind == TERM_PICTURE_KITTY) drawKitty(p, s, out);
    else drawSixel(p, s, out);
    p->imageShown = 1;
    paid(p, frame, out.size() - before);
    return 1;
}

void termPictureLeave(TermPicture* p, std::string& out) {
    p->blocksShown = 0;
    if (!p->imageShown) return;
    if (p->kind == TERM_PICTURE_KITTY) out += esc::kKittyDeleteImages;
    out += std::string(esc::kResetAttributesFull) + esc::kEraseScreen;
    p->imageShown = 0;
}

void termSixel(const uint8_t* pixels, int w, int h, const uint32_t* palette, std::string& out) {
    out += esc::sixelStart(w, h);
    // Sixel colours are percentages: entries that round alike are one.
    auto pct = [](uint32_t v) { return (v * 100 + 127) / 255; };
    auto key = [&](int c) { return pct(palette[c] >> 16 & 0xFF) << 14 | pct(palette[c] >> 8 & 0xFF) << 7 | pct(palette[c] & 0xFF); };
    bool used[256] = {};
    for (int k = 0; k < w * h; k++) used[pixels[k]] = true;
    uint8_t reg[256];  // entry -> the lowest used entry of its colour
    for (int c = 0; c < 256; c++) {
        if (!used[c]) continue;
        reg[c] = uint8_t(c);
        for (int d = 0; d < c; d++) {
            if (used[d] && reg[d] == d && key(d) == key(c)) {
                reg[c] = uint8_t(d);
                break;
            }
        }
        if (reg[c] != c) continue;
        out += '#' + std::to_string(c) + ";2;" + std::to_string(pct(palette[c] >> 16 & 0xFF)) + ';' +
               std::to_string(pct(palette[c] >> 8 & 0xFF)) + ';' + std::to_string(pct(palette[c] & 0xFF));
    }
    std::vector<uint8_t> bits(static_cast<size_t>(w));
    for (int band = 0; band < h; band += 6) {
        bool inBand[256] = {};
        int rows = std::min(6, h - band);
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < w; x++) inBand[reg[pixels[(band + y) * w + x]]] = true;
        }
        bool first = true;
        for (int c = 0; c < 256; c++) {
            if (!inBand[c]) continue;
            for (int x = 0; x < w; x++) {
                uint8_t b = 0;
                for (int y = 0; y < rows; y++) b |= uint8_t((reg[pixels[(band + y) * w + x]] == c) << y);
                bits[size_t(x)] = b;
            }
            int last = w;  // trailing empty sixels need not be sent
            while (last > 0 && !bits[size_t(last - 1)]) last--;
            out += first ? "" : "$";
            first = false;
            out += '#' + std::to_string(c);
            for (int x = 0; x < last;) {
                int run = 1;
                while (x + run < last && bits[size_t(x + run)] == bits[size_t(x)]) run++;
                sixelRun(run, char(63 + bits[size_t(x)]), out);
                x += run;
            }
        }
        out += '-';
    }
    out += esc::kStringEnd;
}

void termKittyImage(const uint8_t* rgb, int w, int h, int cols, int rows, std::string& out) {
    uLongf packedSize = compressBound(uLong(w * h * 3));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rgb, uLong(w * h * 3), 6);
    std::string data;
    base64(packed.data(), packedSize, data);
    // Sent in chunks of 4096 characters; the image and its placement keep
    // ids 1, so each image replaces the last. q=2: no answers, C=1: the
    // cursor stays.
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < data.size() || at == 0; at += kChunk) {
        bool more = at + kChunk < data.size();
        out += esc::kKittyGraphicsStart;
        if (at == 0) {
            out += "a=T,f=24,o=z,i=1,p=1,q=2,C=1,s=" + std::to_string(w) + ",v=" + std::to_string(h) +
                   ",c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ',';
        }
        out += more ? "m=1;" : "m=0;";
        out.append(data, at, kChunk);
        out += esc::kStringEnd;
    }
}
