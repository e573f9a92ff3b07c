// SPDX-License-Identifier: MIT
// Machine state -> cells: the text page cell for cell.
#include "pc/terminal/compose.h"

#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/render.h"

namespace {

// ASCII look-alikes of the CP437 glyphs, for terminals without UTF-8:
// bytes 00h-1Fh, then 80h-FFh (7Fh, a house, is '^').
const char kLowStandIns[] = " oo****.#o#mfdd*><|!PS-|^v><L-^v";
const char kHighStandIns[] =
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--//!<>" "###|++++++|+++++"
    "++++-++++++++=++" "+++++++++++#####" "aBGpSsutFOOd8fen" "=+><()/~o..vn2# ";

}  // namespace

char32_t termGlyph(uint8_t byte, int utf8) {
    if (utf8) return byte ? pcCp437[byte] : U' ';
    if (byte < 0x20) return char32_t(kLowStandIns[byte]);
    if (byte == 0x7F) return U'^';
    if (byte >= 0x80) return char32_t(kHighStandIns[byte - 0x80]);
    return byte;
}

void termComposeText(TermGrid* grid, int utf8, int palette) {
    grid->cols = PC_TEXT_COLS;
    grid->rows = PC_TEXT_ROWS;
    grid->cells.resize(PC_TEXT_COLS * PC_TEXT_ROWS);
    uint32_t colour[16];
    for (int k = 0; k < 16; k++) {
        colour[k] = palette ? TERM_INDEXED | uint32_t(k) : pcTextRgb(k);
        grid->palette[k] = pcTextRgb(k);
    }
    grid->paletteCount = palette ? 16 : 0;
    for (size_t k = 0; k < grid->cells.size(); k++) {
        uint8_t ch = pcTextMem[2 * k], attr = pcTextMem[2 * k + 1];
        grid->cells[k] = {termGlyph(ch, utf8), colour[attr & 15], colour[attr >> 4 & 7], uint8_t(attr >> 7)};
    }
    grid->cursorCol = pcCursorCol();
    grid->cursorRow = pcCursorRow();
    grid->cursorVisible = pcCursorShape() == PC_CURSOR_UNDERLINE;
}
