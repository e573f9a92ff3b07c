// SPDX-License-Identifier: MIT
// The title screen built from a package's three lines of words, in the
// layout of the built-in one (imagedata.cpp): the bars stay, the two title
// lines are centred between them and end together, and the credit ends one
// column short of the help bar's right edge.
#include <algorithm>
#include <cstring>
#include <vector>

#include "uncrunch/crunch.h"
#include "pc/machine.h"
#include "uncrunch/uncrunch.h"

namespace {

enum : uint8_t {
    BAR = 0x20,        // black on green
    EDGE = 0x08,       // dark grey on black
    LOWER_BAR = 0x28,  // dark grey on green
    WORDS = 0x0A,      // light green on black
    HELP = 0x1F,       // bright white on blue
    UNWRITTEN = 0x07,  // the attribute of cells the stream leaves as they were
};

constexpr int kCols = 80;
constexpr int kCreditEnd = 79;  // the credit's last column; the bar's blank follows

std::vector<uint8_t> titleStream(IMAGEDATA, IMAGEDATA + IMAGEDATA_LENGTH);

struct Screen {
    uint8_t cells[CRUNCH_CELLS * 2];
};

void put(Screen& s, int row, int col, uint8_t ch, uint8_t attr, int count = 1) {
    for (int k = 0; k < count && col + k <= kCols; k++) {
        if (col + k < 1) continue;
        uint8_t* cell = s.cells + ((row - 1) * kCols + col + k - 1) * 2;
        cell[0] = ch;
        cell[1] = attr;
    }
}

void putText(Screen& s, int row, int col, const char* text, uint8_t attr) {
    for (int k = 0; text[k]; k++) put(s, row, col + k, uint8_t(text[k]), attr);
}

// The blanks before a centred line are in `lead`, the line and the blanks
// that take it to `end` in the words' colour.
void putTitleLine(Screen& s, int row, const char* text, uint8_t lead, int end) {
    const int length = int(std::strlen(text));
    const int start = (kCols - length) / 2 + 1;
    put(s, row, 1, ' ', lead, start - 1);
    putText(s, row, start, text, WORDS);
    put(s, row, start + length, ' ', WORDS, end - start - length + 1);
}

int lineEnd(const char* text) {
    const int length = int(std::strlen(text));
    return (kCols - length) / 2 + length;
}

}  // namespace

int Set_title(const char* title, const char* subtitle, const char* credit) {
    Screen s;
    for (int k = 0; k < CRUNCH_CELLS; k++) {
        s.cells[k * 2] = ' ';
        s.cells[k * 2 + 1] = UNWRITTEN;
    }
    put(s, 1, 1, ' ', BAR, kCols - 1);
    put(s, 1, kCols, 0xDB, EDGE);
    put(s, 2, 1, ' ', EDGE);
    put(s, 2, 2, 0xDF, EDGE, kCols - 1);
    const int end = std::max(lineEnd(title), lineEnd(subtitle));
    putTitleLine(s, 4, title, EDGE, end);
    putTitleLine(s, 5, subtitle, WORDS, end);
    put(s, 7, 1, ' ', WORDS);
    put(s, 7, 2, 0xDC, EDGE, kCols - 1);
    put(s, 8, 1, ' ', LOWER_BAR, kCols - 1);
    put(s, 8, kCols, 0xDB, EDGE);
    put(s, 23, 1, ' ', HELP, kCols);
    putText(s, 23, 1, "Commands: Select=Up/Down Arrow keys", HELP);
    putText(s, 23, 40, "ESC=QUIT", HELP);
    putText(s, 23, kCreditEnd + 1 - int(std::strlen(credit)), credit, HELP);
    titleStream = crunchScreen(s.cells, UNWRITTEN);
    return 0;
}

int DisplayAnsi() {
    return UNCRUNCH(titleStream.data(), uint16_t(titleStream.size()), pcTextMem);
}
