// SPDX-License-Identifier: MIT
// The crunched text-screen encoder: the shortest stream that paints a screen.
#include "uncrunch/crunch.h"

#include <cstddef>

namespace {

constexpr uint8_t kNewLine = 0x18, kBlankRun = 0x19, kCharRun = 0x1A, kBlink = 0x1B;

// The attribute codes that take `from` to `to`: at most a foreground, a
// background and a blink toggle.
void changeAttr(std::vector<uint8_t>& out, uint8_t from, uint8_t to) {
    if ((from ^ to) & 0x0F) out.push_back(uint8_t(to & 0x0F));
    if ((from ^ to) & 0x70) out.push_back(uint8_t(0x10 | (to >> 4 & 7)));
    if ((from ^ to) & 0x80) out.push_back(kBlink);
}

// `count` copies of one character in the current attribute. A run costs 2
// bytes for blanks and 3 otherwise, for up to 256 cells; characters below
// 20h can only be written by a run.
void putRun(std::vector<uint8_t>& out, uint8_t ch, int count) {
    const int runCost = ch == 0x20 ? 2 : 3;
    while (count > 0) {
        int n = count < 256 ? count : 256;
        if (ch >= 0x20 && n < runCost + (ch == 0x20 ? 0 : 1)) {
            out.insert(out.end(), size_t(n), ch);  // as short as a run or shorter
        } else if (ch == 0x20) {
            out.push_back(kBlankRun);
            out.push_back(uint8_t(n - 1));
        } else {
            out.push_back(kCharRun);
            out.push_back(uint8_t(n - 1));
            out.push_back(ch);
        }
        count -= n;
    }
}

// The number of cells of `row` the stream must write: up to its last cell
// that is not a trailing blank in the blank attribute.
int writtenLength(const uint8_t* cells, int row, uint8_t blankAttr) {
    int n = 80;
    while (n > 0) {
        const uint8_t* c = cells + (row * 80 + n - 1) * 2;
        if (c[0] != 0x20 || c[1] != blankAttr) break;
        n--;
    }
    return n;
}

// A chunk is a stretch of cells the output position runs through without a
// new-line code: a row's written cells, and the next row's when the row was
// written to its end (the position wraps onto the next row by itself).
void putChunk(std::vector<uint8_t>& out, uint8_t& attr, const std::vector<uint8_t>& chunk) {
    size_t cells = chunk.size() / 2;
    for (size_t k = 0; k < cells;) {
        size_t run = 1;
        while (k + run < cells && chunk[(k + run) * 2] == chunk[k * 2] && chunk[(k + run) * 2 + 1] == chunk[k * 2 + 1]) {
            run++;
        }
        changeAttr(out, attr, chunk[k * 2 + 1]);
        attr = chunk[k * 2 + 1];
        putRun(out, chunk[k * 2], int(run));
        k += run;
    }
}

}  // namespace

std::vector<uint8_t> crunchScreen(const uint8_t cells[CRUNCH_CELLS * 2], uint8_t blankAttr) {
    std::vector<uint8_t> out, chunk;
    uint8_t attr = 0x00;
    int lineStart = 0;  // the row the next new-line code moves on from
    int position = 0;   // the cell the next character lands on
    for (int row = 0; row < 25; row++) {
        int length = writtenLength(cells, row, blankAttr);
        if (!length) continue;
        if (position != row * 80) {
            putChunk(out, attr, chunk);
            chunk.clear();
            for (; lineStart < row; lineStart++) out.push_back(kNewLine);
        }
        chunk.insert(chunk.end(), cells + row * 160, cells + row * 160 + length * 2);
        position = row * 80 + length;
    }
    putChunk(out, attr, chunk);
    return out;
}
