// SPDX-License-Identifier: MIT
#include "pc/terminal/rows.h"

#include "pc/cp437.h"
#include "pc/terminal/cursor.h"
#include "pc/terminal/escapes.h"
#include "pc/terminal/sgr.h"

namespace {

// Unchanged cells between two changes that are rewritten rather than moved
// over: the shortest cursor move forward ("\x1b[C") takes three bytes.
constexpr int kRewriteGapAtMost = 3;
// Blanks that end a run are erased rather than written from this many on,
// where erasing paints the background ("\x1b[5X" takes four bytes).
constexpr int kEraseBlanksFrom = 5;

void appendUtf8(std::string& out, char32_t u) {
    char bytes[4];
    out.append(bytes, pcUtf8Encode(u, bytes));
}

void putCell(const TermScreen* s, TermPen* pen, int col, int row, const TermCell& c, std::string& out) {
    int x = s->left + col, y = s->top + row;
    if (pen->curCol != x || pen->curRow != y) termMoveTo(s, pen, x, y, out, termInPenColours(pen, c));
    termSetColours(s->caps, pen, c, out);
    appendUtf8(out, c.ch);
    // After the last column the cursor waits to wrap where the terminal
    // says so; elsewhere its position is unclear, so the next write places
    // it afresh.
    if (++pen->curCol >= s->cols && !s->caps.pendingWrap) pen->curCol = pen->curRow = -1;
}

// Blanks `n` cells from (col, row) in `c`'s background with one erase.
void eraseCells(const TermScreen* s, TermPen* pen, int col, int row, int n, const TermCell& c, std::string& out) {
    termMoveTo(s, pen, s->left + col, s->top + row, out);
    termSetColours(s->caps, pen, c, out);
    // To the end of the line only where that is the grid's end too.
    out += s->left + col + n == s->cols ? std::string(esc::kEraseRight) : esc::eraseCells(n);
}

}  // namespace

TermRowView termShownRow(const TermScreen* s, int row) {
    size_t at = size_t(row * s->gridCols);
    return {&s->shown[at], &s->known[at]};
}

int termFirstChange(const TermGrid& grid, int row, const TermRowView& was) {
    const TermCell* want = &grid.cells[size_t(row * grid.cols)];
    for (int c = 0; c < grid.cols; c++) {
        if (termCellDiffers(was, want, c)) return c;
    }
    return -1;
}

// Runs of changes a few cells apart are written as one, and a run that
// ends in blanks erases them where erasing paints the background.
void termDrawRow(const TermScreen* s, TermPen* pen, const TermGrid& grid, int row, int at, const TermRowView& was,
                 std::string& out) {
    const TermCell* cells = &grid.cells[size_t(row * grid.cols)];
    int col = 0;
    while (col < grid.cols) {
        if (!termCellDiffers(was, cells, col)) {
            col++;
            continue;
        }
        int end = col + 1, gap = 0;  // run [col, end)
        for (int k = end; k < grid.cols && gap <= kRewriteGapAtMost; k++) {
            if (termCellDiffers(was, cells, k)) end = k + 1, gap = 0;
            else gap++;
        }
        int blanks = 0;
        while (blanks < end - col && termIsBlank(cells[end - 1 - blanks]) &&
               cells[end - 1 - blanks].bg == cells[end - 1].bg) {
            blanks++;
        }
        if (!s->caps.bce || blanks < kEraseBlanksFrom) blanks = 0;
        for (int k = col; k < end - blanks; k++) putCell(s, pen, k, at, cells[k], out);
        if (blanks) eraseCells(s, pen, end - blanks, at, blanks, cells[end - 1], out);
        col = end;
    }
}
