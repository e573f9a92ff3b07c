// SPDX-License-Identifier: MIT
// The video side of the PC: text and VGA memory, the mode, the DAC and its
// default colours, the attribute palette and the hardware cursor.
#include <cstring>

#include "pc/internal.h"

uint8_t pcTextMem[PC_TEXT_SIZE];
uint8_t pcVgaMem[PC_VGA_SIZE];
uint8_t pcDac[768];

const uint8_t pcAttrPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

namespace {

int mode = PC_MODE_TEXT;
int cursorCol, cursorRow, cursorShape = PC_CURSOR_UNDERLINE;

// ---- default colours

// EGA colour k of the 64: bits 0-2 blue, green, red at 2/3; bits 3-5 at 1/3.
void egaColour(int k, uint8_t* rgb) {
    auto level = [k](int hi, int lo) { return uint8_t((k >> hi & 1) * 42 + (k >> lo & 1) * 21); };
    rgb[0] = level(2, 5);
    rgb[1] = level(1, 4);
    rgb[2] = level(0, 3);
}

void loadTextDac() {
    std::memset(pcDac, 0, sizeof pcDac);
    for (int k = 0; k < 64; k++) egaColour(k, pcDac + k * 3);
}

// The VGA's default 256-colour palette: the 16 text colours, 16 greys, then
// nine rings of 24 hues (three intensities by three saturations), 8 black.
void loadVgaDac() {
    std::memset(pcDac, 0, sizeof pcDac);
    for (int k = 0; k < 16; k++) egaColour(pcAttrPalette[k], pcDac + k * 3);
    static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int k = 0; k < 16; k++) std::memset(pcDac + (16 + k) * 3, greys[k], 3);
    // Each ring walks blue -> magenta -> red -> yellow -> green -> cyan over
    // five levels from low (L) to high (H).
    static const uint8_t rings[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    uint8_t* p = pcDac + 32 * 3;
    for (const auto& lv : rings) {
        for (int h = 0; h < 24; h++) {
            int seg = h / 4, step = h % 4;
            int up = lv[step], down = lv[4 - step], hi = lv[4], lo = lv[0];
            uint8_t r, g, b;
            switch (seg) {
                case 0: r = up, g = lo, b = hi; break;    // blue, red rising
                case 1: r = hi, g = lo, b = down; break;  // magenta, blue falling
                case 2: r = hi, g = up, b = lo; break;    // red, green rising
                case 3: r = down, g = hi, b = lo; break;  // yellow, red falling
                case 4: r = lo, g = hi, b = up; break;    // green, blue rising
                default: r = lo, g = down, b = hi; break; // cyan, green falling
            }
            *p++ = r, *p++ = g, *p++ = b;
        }
    }
}

}  // namespace

void pcSetMode(int m) {
    mode = m;
    pcEmit({PC_EVENT_MODE, m, 0, 0, nullptr, 0, 0});
    if (m == PC_MODE_VGA) {
        std::memset(pcVgaMem, 0, sizeof pcVgaMem);
        loadVgaDac();
        return;
    }
    for (size_t k = 0; k < PC_TEXT_SIZE; k += 2) {
        pcTextMem[k] = 0x20;
        pcTextMem[k + 1] = 0x07;
    }
    loadTextDac();
    cursorCol = cursorRow = 0;
    cursorShape = PC_CURSOR_UNDERLINE;
}

int pcMode() { return mode; }

void pcLoadDac(int first, int count, const uint8_t* rgb) {
    if (first < 0 || count <= 0 || first >= 256) return;
    if (first + count > 256) count = 256 - first;  // the DAC ends at register 255
    for (int k = 0; k < count * 3; k++) pcDac[first * 3 + k] = rgb[k] & 0x3F;
    pcEmit({PC_EVENT_DAC, 0, first, count, nullptr, 0, 0});
}

void pcSetCursor(int col, int row) {
    cursorCol = col;
    cursorRow = row;
}
void pcSetCursorShape(int shape) { cursorShape = shape; }
int pcCursorCol() { return cursorCol; }
int pcCursorRow() { return cursorRow; }
int pcCursorShape() { return cursorShape; }

void pcResetVideo() {
    std::memset(pcVgaMem, 0, sizeof pcVgaMem);
    pcSetMode(PC_MODE_TEXT);
}
