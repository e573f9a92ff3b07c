// Pictures: half blocks through the screen writer, or the whole 320x200
// screen as a kitty graphics image (zlib-compressed RGB) or a sixel image.
#include "pc/terminal/picture.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "pc/machine.h"
#include "pc/render.h"
#include "pc/terminal/blocks.h"

namespace {

constexpr uint32_t kImageEveryFrames = 4;   // image updates at most ~17 a second
constexpr uint32_t kBlocksEveryFrames = 2;  // a fade in RGB cells: 16 of its 32 steps
constexpr int kGuessCellWidth = 10, kGuessCellHeight = 20;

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
    int cw = p->pixelWidth ? std::max(1, p->pixelWidth / s->cols) : kGuessCellWidth;
    int ch = p->pixelHeight ? std::max(1, p->pixelHeight / s->rows) : kGuessCellHeight;
    // One row is kept free: a sixel image that touches the bottom scrolls.
    int availW = s->cols * cw, availH = std::max(1, s->rows - 1) * ch;
    int width = std::min(availW, availH * 4 / 3);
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
    // Sixel images are not scaled by the terminal: sample to the area.
    std::vector<uint8_t> pixels(size_t(a.width) * size_t(a.height));
    for (int y = 0; y < a.height; y++) {
        const uint8_t* src = pcVgaMem + (y * int(PC_GFX_HEIGHT) / a.height) * int(PC_GFX_WIDTH);
        for (int x = 0; x < a.width; x++) pixels[size_t(y * a.width + x)] = src[x * int(PC_GFX_WIDTH) / a.width];
    }
    uint32_t palette[256];
    for (int k = 0; k < 256; k++) palette[k] = pcDacRgb(k);
    out += "\x1b[" + std::to_string(a.row + 1) + ';' + std::to_string(a.col + 1) + 'H';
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
    out += "\x1b[" + std::to_string(a.row + 1) + ';' + std::to_string(a.col + 1) + 'H';
    termKittyImage(rgb.data(), PC_GFX_WIDTH, PC_GFX_HEIGHT, a.cols, a.rows, out);
}

}  // namespace

void termPictureSetup(TermPicture* p, int kind, int pixelWidth, int pixelHeight) {
    p->kind = kind;
    p->pixelWidth = pixelWidth;
    p->pixelHeight = pixelHeight;
    p->imageShown = 0;
}

void termPictureReset(TermPicture* p) { p->imageShown = p->blocksShown = 0; }

int termPictureDraw(TermPicture* p, TermScreen* s, TermFrame* f, int utf8, int palette, std::string& out) {
    uint32_t frame = pcFrame();
    if (p->kind == TERM_PICTURE_BLOCKS) {
        if (!palette && p->blocksShown && frame - p->sentAt < kBlocksEveryFrames) return 0;
        termComposePicture(f, s->cols, s->rows, utf8, palette, s->caps.colours);
        termScreenDraw(s, *f, out);
        p->blocksShown = 1;
        p->sentAt = frame;
        return 1;
    }
    if (p->imageShown && frame - p->sentAt < kImageEveryFrames) return 0;
    if (!p->imageShown) {  // the text goes; it is drawn afresh on return
        // A scrolling region the text left set would scroll under a sixel
        // image that reaches its bottom.
        out += "\x1b[0m\x1b[r\x1b[2J\x1b[?25l";
        termScreenReset(s, s->cols, s->rows);
        s->pen.cursorState = 0;
    }
    if (p->kind == TERM_PICTURE_KITTY) drawKitty(p, s, out);
    else drawSixel(p, s, out);
    p->imageShown = 1;
    p->sentAt = frame;
    return 1;
}

void termPictureLeave(TermPicture* p, std::string& out) {
    p->blocksShown = 0;
    if (!p->imageShown) return;
    if (p->kind == TERM_PICTURE_KITTY) out += "\x1b_Ga=d,d=A,q=2\x1b\\";
    out += "\x1b[0m\x1b[2J";
    p->imageShown = 0;
}

void termSixel(const uint8_t* pixels, int w, int h, const uint32_t* palette, std::string& out) {
    out += "\x1bPq\"1;1;" + std::to_string(w) + ';' + std::to_string(h);
    bool used[256] = {};
    for (int k = 0; k < w * h; k++) used[pixels[k]] = true;
    for (int c = 0; c < 256; c++) {
        if (!used[c]) continue;
        auto pct = [](uint32_t v) { return std::to_string((v * 100 + 127) / 255); };
        out += '#' + std::to_string(c) + ";2;" + pct(palette[c] >> 16 & 0xFF) + ';' + pct(palette[c] >> 8 & 0xFF) + ';' +
               pct(palette[c] & 0xFF);
    }
    std::vector<uint8_t> bits(static_cast<size_t>(w));
    for (int band = 0; band < h; band += 6) {
        bool inBand[256] = {};
        int rows = std::min(6, h - band);
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < w; x++) inBand[pixels[(band + y) * w + x]] = true;
        }
        bool first = true;
        for (int c = 0; c < 256; c++) {
            if (!inBand[c]) continue;
            for (int x = 0; x < w; x++) {
                uint8_t b = 0;
                for (int y = 0; y < rows; y++) b |= uint8_t((pixels[(band + y) * w + x] == c) << y);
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
    out += "\x1b\\";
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
        out += "\x1b_G";
        if (at == 0) {
            out += "a=T,f=24,o=z,i=1,p=1,q=2,C=1,s=" + std::to_string(w) + ",v=" + std::to_string(h) +
                   ",c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ',';
        }
        out += more ? "m=1;" : "m=0;";
        out.append(data, at, kChunk);
        out += "\x1b\\";
    }
}
