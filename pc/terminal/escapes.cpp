// SPDX-License-Identifier: MIT
#include "pc/terminal/escapes.h"

namespace esc {

namespace {

// A control sequence with a count that is left out when it is 1 (the
// terminal's default).
std::string counted(int n, char final) { return "\x1b[" + (n > 1 ? std::to_string(n) : std::string()) + final; }

void appendHex(std::string& out, unsigned v) {
    static const char hex[] = "0123456789abcdef";
    out += hex[v >> 4 & 15];
    out += hex[v & 15];
}

}  // namespace

std::string cursorTo(int col, int row) {
    if (!col && !row) return kHome;
    std::string s = "\x1b[" + std::to_string(row + 1);
    if (col) s += ';' + std::to_string(col + 1);
    return s + 'H';
}

std::string cursorUp(int n) { return counted(n, 'A'); }
std::string cursorDown(int n) { return counted(n, 'B'); }
std::string cursorRight(int n) { return counted(n, 'C'); }
std::string cursorLeft(int n) { return counted(n, 'D'); }
std::string toColumn(int col) { return counted(col + 1, 'G'); }
std::string toRow(int row) { return counted(row + 1, 'd'); }

std::string eraseCells(int n) { return "\x1b[" + std::to_string(n) + 'X'; }

std::string region(int top, int bottom, int rows) {
    return "\x1b[" + (top ? std::to_string(top + 1) : std::string()) +
           (bottom == rows - 1 ? std::string() : ';' + std::to_string(bottom + 1)) + 'r';
}

std::string scrollUp(int n) { return counted(n, 'S'); }
std::string scrollDown(int n) { return counted(n, 'T'); }
std::string deleteLines(int n) { return counted(n, 'M'); }
std::string insertLines(int n) { return counted(n, 'L'); }

std::string sgr(const std::string& params) { return "\x1b[" + params + 'm'; }

std::string paletteEntry(int n, unsigned rgb) {
    std::string s = std::to_string(n) + ";rgb:";
    appendHex(s, rgb >> 16);
    s += '/';
    appendHex(s, rgb >> 8);
    s += '/';
    appendHex(s, rgb);
    return s;
}

std::string keyboardPush(int flags) { return "\x1b[>" + std::to_string(flags) + 'u'; }

std::string sixelStart(int width, int height) {
    return "\x1bPq\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
}

}  // namespace esc
