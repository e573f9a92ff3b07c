// SPDX-License-Identifier: MIT
#include "pc/terminal/view.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

bool rowsEqual(const TermCell* a, const TermCell* b, int cols) {
    for (int c = 0; c < cols; c++) {
        if (!termLooksSame(a[c], b[c])) return false;
    }
    return true;
}

// How much new content page row `r` has against the page last seen: none
// when it shows what that page showed on the row or a row next to it (a
// line moved by a scroll), else its cells that changed to something other
// than a blank (a row cleared has nothing new to read).
int newContent(const TermView* v, const TermGrid& page, int r) {
    const TermCell* row = &page.cells[size_t(r * page.cols)];
    bool seen = v->last.size() == page.cells.size();
    if (seen) {
        for (int from = std::max(0, r - 1); from <= std::min(page.rows - 1, r + 1); from++) {
            if (rowsEqual(row, &v->last[size_t(from * page.cols)], page.cols)) return 0;
        }
    }
    int n = 0;
    for (int c = 0; c < page.cols; c++) {
        n += !termIsBlank(row[c]) && (!seen || !termLooksSame(row[c], v->last[size_t(r * page.cols + c)]));
    }
    return n;
}

void startPeek(TermView* v, long long now) {
    v->peek = 1;
    v->peekUntil = now + TERM_VIEW_PEEK_NS;
}

void follow(TermView* v, const TermGrid& page, int rows, long long now) {
    int last = page.rows - 1;
    std::vector<uint8_t> fresh(size_t(page.rows));
    int freshRows = 0;
    for (int r = 0; r < page.rows; r++) freshRows += fresh[size_t(r)] = newContent(v, page, r) > 0;
    // A change on one edge row alone is shown over its neighbour, the
    // window kept, where that neighbour has nothing new itself (a line
    // scrolled in there needs the window moved instead) and most of the
    // page stays (a new screen is followed by the window).
    auto peekable = [&](int neighbour) { return !fresh[size_t(neighbour)] && freshRows * 2 <= page.rows; };
    if (fresh.front() && fresh.back()) {
        v->first = 1;
        startPeek(v, now);
    } else if (fresh.front()) {
        if (v->first == 1 && peekable(1)) startPeek(v, now);
        else v->first = 0, v->peek = 0;
    } else if (fresh.back()) {
        if (v->first == 0 && peekable(last - 1)) startPeek(v, now);
        else v->first = 1, v->peek = 0;
    }
    if (page.cursorVisible) {  // the cursor's row is in the window
        int row = std::clamp(page.cursorRow, 0, last);
        if (row < v->first || row >= v->first + rows) v->first = std::clamp(row - rows + 1, 0, row), v->peek = 0;
    }
}

}  // namespace

void termViewReset(TermView* v) { *v = TermView{}; }

void termViewPick(TermView* v, const TermGrid& page, int rows, long long now, TermGrid* shown) {
    rows = std::clamp(rows, 1, page.rows);
    if (v->peek && now >= v->peekUntil) v->peek = 0;
    follow(v, page, rows, now);
    v->first = std::clamp(v->first, 0, page.rows - rows);
    v->last = page.cells;

    std::vector<int>& from = v->from;
    from.resize(static_cast<size_t>(rows));
    for (int k = 0; k < rows; k++) from[size_t(k)] = v->first + k;
    if (v->peek && rows < page.rows) {
        if (v->first > 0) from.front() = 0;  // row 1 over row 2
        else from.back() = page.rows - 1;  // row 25 over row 24
    }
    shown->cols = page.cols;
    shown->rows = rows;
    shown->cells.resize(size_t(rows * page.cols));
    shown->cursorVisible = 0;
    for (int k = 0; k < rows; k++) {
        std::copy_n(&page.cells[size_t(from[size_t(k)] * page.cols)], page.cols, &shown->cells[size_t(k * page.cols)]);
        if (page.cursorVisible && from[size_t(k)] == page.cursorRow) shown->cursorVisible = 1, shown->cursorRow = k;
    }
    shown->cursorCol = page.cursorCol;
    shown->paletteCount = page.paletteCount;
    std::copy_n(page.palette, 256, shown->palette);
}

long long termViewDeadline(const TermView* v) { return v->peek ? v->peekUntil : LLONG_MAX; }
