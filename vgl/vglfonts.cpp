// SPDX-License-Identifier: MIT
// Text in proportional bitmap fonts: one loaded font, a text cursor and the
// style settings. Each glyph is rendered with its styles into a small raster
// and put on the surface as a sprite, so the background shows between the
// strokes; underlines are lines drawn straight onto the surface first.
#include <cstddef>
#include <cstring>

#include "pc/machine.h"
#include "vgl/vgl.h"

namespace {

constexpr int kHeaderSize = 1288;
constexpr int kDataSize = 4096;    // the glyph data area
constexpr int kRasterSize = 2048;  // the work area one glyph is rendered in
static_assert(sizeof(VGLFONT) == kHeaderSize, "VGLFONT is the file's header byte for byte");

int16_t cx, cy;  // left edge of the next glyph; baseline row of the current line
int16_t color = 15, shcolor = 1, uncolor = 1;
int16_t bold, shadow, italic, underline;  // shadow and underline: offset, thickness
VGLFONT header;
uint8_t buffer[kDataSize];
const char* fontError;  // why the last load failed, or null

void decodeHeader(const uint8_t* raw) {
    std::memcpy(&header, raw, offsetof(VGLFONT, choff));  // the byte fields
    for (int c = 0; c < 256; c++) {
        const uint8_t* le = raw + offsetof(VGLFONT, choff) + 2 * c;
        header.choff[c] = uint16_t(le[0] | le[1] << 8);
    }
    const uint8_t* le = raw + offsetof(VGLFONT, data);
    header.data = uint16_t(le[0] | le[1] << 8);
}

int16_t clampStyle(int16_t n) { return n < 1 ? 1 : n > 10 ? 10 : n; }

// Underline rows 1 to `underline` below the baseline, `length` pixels from the cursor.
void underlineRun(int length) {
    for (int i = 1; i <= underline; i++) vglLine(cx, int16_t(cy + i), int16_t(cx + length), int16_t(cy + i), uncolor);
}

void control(int c) {
    switch (c) {
        case '\n': cy = int16_t(cy + header.vspace); break;
        case '\r': cx = 0; break;
        case ' ':
            underlineRun(header.wswid);
            cx = int16_t(cx + header.wswid);
            break;
        default: break;
    }
}

// Whether glyph c can be drawn at top row `top`: its bitmap lies inside the
// loaded data, its raster fits the work area and its rows are on the surface.
bool drawable(int c, int rasterWidth, int rasterRows, int top) {
    long bitmapEnd = header.choff[c] + long(header.chhit[c]) * ((header.chwid[c] + 7) / 8);
    return bitmapEnd <= header.data && long(rasterWidth) * rasterRows <= kRasterSize && top >= 0 &&
           top + rasterRows <= PC_GFX_HEIGHT;
}

// The glyph with its styles. Rows go top down and each shadow pixel lands
// `shadow` rows further down, so ink written later always covers shadow.
void render(int c, int rasterWidth, int slant, uint8_t* rast) {
    const int width = header.chwid[c], pitch = (width + 7) / 8;
    const uint8_t* bits = buffer + header.choff[c];
    const int shadowStep = shadow * rasterWidth + shadow;
    int o = slant;
    for (int y = 0; y < header.chhit[c]; y++, bits += pitch) {
        for (int x = 0; x < width; x++) {
            if (!(bits[x >> 3] >> (x & 7) & 1)) continue;  // pixel 0 is bit 0
            uint8_t* at = rast + y * rasterWidth + o + x;
            at[0] = uint8_t(color);
            if (shadow) at[shadowStep] = uint8_t(shcolor);
            if (bold) {
                at[1] = uint8_t(color);
                if (shadow) at[shadowStep + 1] = uint8_t(shcolor);
            }
        }
        if (italic && (y & 1)) o--;  // the slant steps back every second row
    }
}

}  // namespace

// A short file is not reported: what it lacks reads as zero. Glyph data past
// the 4096 bytes the font area holds is not loaded.
int16_t vglLoadFont(const char* font) {
    PcFile* f = pcOpen(font, 0);
    fontError = f ? nullptr : "cannot open the file: none of that name in the current folder, or not a regular file";
    if (!f) return 0;
    uint8_t raw[kHeaderSize] = {};
    pcRead(f, raw, sizeof raw);
    decodeHeader(raw);
    if (header.data > kDataSize) header.data = kDataSize;
    std::memset(buffer, 0, sizeof buffer);
    pcRead(f, buffer, header.data);
    pcClose(f);
    return 1;
}

const char* vglFontError() { return fontError; }

// A glyph that cannot be drawn as it stands (bitmap outside the data, raster
// over 2048 bytes, rows off the surface) is left out, and the cursor still
// moves past it.
int vglPutc(int16_t c) {
    if (c < 0 || c > 255) return 0;
    if ((header.flags & 1) && c >= 'a' && c <= 'z') c = int16_t(c - 0x20);
    if (c < 0x21) {
        control(c);
        return 0;
    }
    const int width = header.chwid[c], height = header.chhit[c];
    if (!width) return 0;
    const int slant = italic ? height / 2 : 0;
    const int rasterWidth = width + bold + shadow + slant;
    if (cx + rasterWidth > 319) {  // the glyph would reach column 319
        cx = 0;
        cy = int16_t(cy + header.vspace);
    }
    if (cy > 199) {  // past the bottom: back to the top line
        cx = 0;
        cy = header.vspace;
    }
    const int top = cy - header.chbas[c] + 1;
    if (drawable(c, rasterWidth, height + shadow, top)) {
        underlineRun(rasterWidth + header.hspace);
        uint8_t rast[kRasterSize] = {};  // 0: transparent
        render(c, rasterWidth, slant, rast);
        vglPutSprite(cx, int16_t(top), int16_t(rasterWidth), int16_t(height + shadow), rast);
    }
    cx = int16_t(cx + width + bold + header.hspace);
    return 0;
}

int vglPuts(const char* s) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++) vglPutc(*p);
    return 0;
}

int vglGotoXY(int16_t x, int16_t y) {
    cx = x;
    cy = y < header.vspace ? int16_t(header.vspace) : y;
    return 0;
}

int16_t vglGetX() { return cx; }
int16_t vglGetY() { return cy; }

int vglTextColor(int16_t c) {
    color = c;
    return 0;
}

int vglShadowColor(int16_t c) {
    shcolor = c;
    return 0;
}

int vglUnderlineColor(int16_t c) {
    uncolor = c;
    return 0;
}

int vglShadowOn(int16_t s) {
    shadow = clampStyle(s);
    return 0;
}

int vglShadowOff() {
    shadow = 0;
    return 0;
}

int vglUnderlineOn(int16_t n) {
    underline = clampStyle(n);
    return 0;
}

int vglUnderlineOff() {
    underline = 0;
    return 0;
}

int vglBoldOn() {
    bold = 1;
    return 0;
}

int vglBoldOff() {
    bold = 0;
    return 0;
}

int vglItalicsOn() {
    italic = 1;
    return 0;
}

int vglItalicsOff() {
    italic = 0;
    return 0;
}
