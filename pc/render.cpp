// SPDX-License-Identifier: MIT
// Machine state -> RGB pixels.
#include "pc/render.h"

#include "pc/machine.h"

namespace {

constexpr int kCellWidth = 9, kCellHeight = 16;
constexpr int kTextWidth = PC_TEXT_COLS * kCellWidth;    // 720
constexpr int kTextHeight = PC_TEXT_ROWS * kCellHeight;  // 400
constexpr int kCursorTop = 14;                           // underline: the cell's last two rows

int cursorSteady;

// For each glyph row byte, its 8 pixels as all-ones (ink) or zero masks, so
// that a pixel is bg ^ ((fg ^ bg) & mask) with no branch.
struct RowMasks {
    uint32_t mask[256][8];
    constexpr RowMasks() : mask() {
        for (int bits = 0; bits < 256; bits++)
            for (int k = 0; k < 8; k++) mask[bits][k] = (bits >> (7 - k) & 1) ? 0xFFFFFFFFu : 0;
    }
};
constexpr RowMasks kRowMasks;

// The line-graphics characters C0h-DFh continue into the 9th column so
// that horizontal lines join; every other character leaves it background.
bool extendsNinthColumn(uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

void drawCell(uint32_t* out, uint8_t ch, uint32_t fg, uint32_t bg) {
    const uint8_t* glyph = pcFont[ch];
    const uint32_t ink = fg ^ bg;
    const bool ninth = extendsNinthColumn(ch);
    for (int r = 0; r < kCellHeight; r++, out += kTextWidth) {
        const uint32_t* m = kRowMasks.mask[glyph[r]];
        for (int k = 0; k < 8; k++) out[k] = bg ^ (ink & m[k]);
        out[8] = ninth ? out[7] : bg;
    }
}

void renderText(uint32_t* rgb) {
    uint32_t colour[16];
    for (int k = 0; k < 16; k++) colour[k] = pcTextRgb(k);
    const bool blinkOn = pcBlinkVisible();
    const bool cursorOn = pcCursorShape() == PC_CURSOR_UNDERLINE && pcCursorVisible();
    const int cursorCol = pcCursorCol(), cursorRow = pcCursorRow();
    const uint8_t* cell = pcTextMem;
    for (int row = 0; row < int(PC_TEXT_ROWS); row++) {
        for (int col = 0; col < int(PC_TEXT_COLS); col++, cell += 2) {
            const uint8_t ch = cell[0], attr = cell[1];
            const uint32_t fg = colour[attr & 15], bg = colour[attr >> 4 & 7];
            // A blinking cell shows only its background in the dark half.
            const uint32_t fgNow = (attr & 0x80) && !blinkOn ? bg : fg;
            const bool cursorHere = cursorOn && col == cursorCol && row == cursorRow;
            uint32_t* out = rgb + row * kCellHeight * kTextWidth + col * kCellWidth;
            drawCell(out, ch, fgNow, bg);
            // The cursor is drawn in the cell's own foreground, blink or not.
            if (cursorHere) {
                for (int r = kCursorTop; r < kCellHeight; r++)
                    for (int k = 0; k < kCellWidth; k++) out[r * kTextWidth + k] = fg;
            }
        }
    }
}

void renderVga(uint32_t* rgb) {
    uint32_t colour[256];
    for (int k = 0; k < 256; k++) colour[k] = pcDacRgb(k);
    for (int k = 0; k < int(PC_GFX_WIDTH * PC_GFX_HEIGHT); k++) rgb[k] = colour[pcVgaMem[k]];
}

// 6-bit DAC level to 8 bits, full scale to full scale.
uint32_t expand6(uint8_t v) { return uint32_t(v << 2 | v >> 4); }

}  // namespace

uint32_t pcDacRgb(int index) {
    const uint8_t* e = pcDac + (index & 255) * 3;
    return expand6(e[0]) << 16 | expand6(e[1]) << 8 | expand6(e[2]);
}

uint32_t pcTextRgb(int nibble) { return pcDacRgb(pcAttrPalette[nibble & 15]); }

int pcBlinkVisible() { return (pcFrame() / 16 & 1) == 0; }
int pcCursorVisible() { return cursorSteady || (pcFrame() / 8 & 1) == 0; }
void pcSetCursorSteady(int steady) { cursorSteady = steady; }
int pcCursorSteady() { return cursorSteady; }

void pcRender(uint32_t* rgb, int* width, int* height) {
    if (pcMode() == PC_MODE_VGA) {
        renderVga(rgb);
        *width = PC_GFX_WIDTH;
        *height = PC_GFX_HEIGHT;
        return;
    }
    renderText(rgb);
    *width = kTextWidth;
    *height = kTextHeight;
}
