// SPDX-License-Identifier: MIT
// The text console on the emulated PC's text page.
#include "console/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "pc/machine.h"

namespace {

int winLeft = 1, winTop = 1, winRight = PC_TEXT_COLS, winBottom = PC_TEXT_ROWS;  // screen, 1-based
uint8_t attr = 0x07;
int pendingScan = -1;

uint8_t* cell(int col, int row) {  // screen coordinates, 1-based
    return pcTextMem + ((row - 1) * PC_TEXT_COLS + (col - 1)) * 2;
}

int curCol() { return pcCursorCol() + 1; }
int curRow() { return pcCursorRow() + 1; }

void place(int col, int row) {
    pcSetCursor(col - 1, row - 1);
}

void blank(int col, int row, int count) {
    uint8_t* p = cell(col, row);
    for (int k = 0; k < count; k++, p += 2) p[0] = 0x20, p[1] = attr;
}

void scrollUp() {
    int width = winRight - winLeft + 1;
    for (int row = winTop; row < winBottom; row++) {
        std::memmove(cell(winLeft, row), cell(winLeft, row + 1), size_t(width) * 2);
    }
    blank(winLeft, winBottom, width);
}

// The cursor kept inside the window, whatever a mode set or a caller left.
void clampCursor(int& col, int& row) {
    if (col < winLeft || col > winRight) col = winLeft;
    if (row < winTop || row > winBottom) row = winTop;
}

void lineFeed(int& row) {
    if (row < winBottom) row++;
    else scrollUp();
}

// Writes `ch` at the cursor and moves on. A glyph in the window's right
// column moves the cursor to the left column of the next row at once, and
// below the bottom row the window scrolls.
void putChar(uint8_t ch) {
    int col = curCol(), row = curRow();
    clampCursor(col, row);
    switch (ch) {
        case 0x07:
            pcBell();
            return;
        case 0x08:
            if (col > winLeft) col--;
            break;
        case 0x0A:
            lineFeed(row);
            break;
        case 0x0D:
            col = winLeft;
            break;
        default: {
            uint8_t* p = cell(col, row);
            p[0] = ch;
            p[1] = attr;
            if (col < winRight) {
                col++;
            } else {
                col = winLeft;
                lineFeed(row);
            }
            break;
        }
    }
    place(col, row);
}

bool isGlyph(uint8_t ch) { return ch != 0x07 && ch != 0x08 && ch != 0x0A && ch != 0x0D; }

bool atBottom() {
    int col = curCol(), row = curRow();
    clampCursor(col, row);
    return row == winBottom;
}

bool atLastCell() {
    int col = curCol(), row = curRow();
    clampCursor(col, row);
    return row == winBottom && col == winRight;
}

// Writes the window's last cell and leaves the cursor on it.
void putLastCell(uint8_t ch) {
    uint8_t* p = cell(winRight, winBottom);
    p[0] = ch;
    p[1] = attr;
    place(winRight, winBottom);
}

}  // namespace

int conWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > PC_TEXT_COLS || bottom > PC_TEXT_ROWS || left > right || top > bottom) {
        return 0;  // an impossible window is ignored
    }
    winLeft = left, winTop = top, winRight = right, winBottom = bottom;
    place(winLeft, winTop);
    return 1;
}

int conTextColor(int colour) {
    attr = uint8_t((attr & 0x70) | (colour & 0x8F));
    return 0;
}

int conTextBackground(int colour) {
    attr = uint8_t((attr & 0x8F) | ((colour & 7) << 4));
    return 0;
}

int conTextAttr(int a) {
    attr = uint8_t(a);
    return 0;
}

int conAttr() { return attr; }

int conClear() {
    for (int row = winTop; row <= winBottom; row++) blank(winLeft, row, winRight - winLeft + 1);
    place(winLeft, winTop);
    return 0;
}

int conClearEol() {
    int col = curCol(), row = curRow();
    clampCursor(col, row);
    blank(col, row, winRight - col + 1);
    return 0;
}

int conGotoXY(int col, int row) {
    int c = winLeft + col - 1, r = winTop + row - 1;
    if (c < winLeft || c > winRight || r < winTop || r > winBottom) return 0;  // outside: ignored
    place(c, r);
    return 0;
}

int conWhereX() { return curCol() - winLeft + 1; }
int conWhereY() { return curRow() - winTop + 1; }

int conCursor(int shape) {
    pcSetCursorShape(shape == CON_CURSOR_HIDDEN ? PC_CURSOR_HIDDEN : PC_CURSOR_UNDERLINE);
    return 0;
}

int conPuts(const char* s) {
    for (; *s; s++) putChar(uint8_t(*s));
    return 0;
}

int conPutsNoScroll(const char* s) {
    bool lastCellWritten = false;  // and the cursor still on it
    for (; *s; s++) {
        const uint8_t ch = uint8_t(*s);
        if (ch == 0x0A && atBottom()) break;
        if (isGlyph(ch) && atLastCell()) {
            if (lastCellWritten) break;
            putLastCell(ch);
            lastCellWritten = true;
            continue;
        }
        putChar(ch);
        if (ch != 0x07) lastCellWritten = false;
    }
    return 0;
}

int conPrintf(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    conPuts(text);
    return n;
}

int conMoveText(int left, int top, int right, int bottom, int destLeft, int destTop) {
    int width = right - left + 1, height = bottom - top + 1;
    int destRight = destLeft + width - 1, destBottom = destTop + height - 1;
    auto inside = [](int l, int t, int r, int b) {
        return l >= 1 && t >= 1 && r <= PC_TEXT_COLS && b <= PC_TEXT_ROWS && l <= r && t <= b;
    };
    if (!inside(left, top, right, bottom) || !inside(destLeft, destTop, destRight, destBottom)) return 0;
    // Rows in the order that never overwrites a row before it is copied.
    bool down = destTop > top;
    for (int k = 0; k < height; k++) {
        int r = down ? height - 1 - k : k;
        std::memmove(cell(destLeft, destTop + r), cell(left, top + r), size_t(width) * 2);
    }
    return 1;
}

int conKeyWaiting() { return pendingScan >= 0 || pcKeyWaiting(); }

int conReadKey() {
    if (pendingScan >= 0) {
        int scan = pendingScan;
        pendingScan = -1;
        return scan;
    }
    uint16_t word = pcReadKey();
    uint8_t ch = uint8_t(word & 0xFF);
    // An extended key (grey keys may carry E0h): 0 now, its scan code next.
    if (ch == 0x00 || (ch == 0xE0 && (word >> 8))) {
        pendingScan = word >> 8;
        return 0;
    }
    return ch;
}

int conReadKeyCode() {
    int c = conReadKey();
    return c ? c : conReadKey() * 256;
}

void conReset() {
    winLeft = 1, winTop = 1, winRight = PC_TEXT_COLS, winBottom = PC_TEXT_ROWS;
    attr = 0x07;
    pendingScan = -1;
}
