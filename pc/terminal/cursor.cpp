// SPDX-License-Identifier: MIT
#include "pc/terminal/cursor.h"

#include <cstdlib>

#include "pc/terminal/escapes.h"

namespace {

// Three backspaces are shorter than a cursor left with its count.
constexpr int kBackspacesAtMost = 3;

void keepShorter(std::string& best, const std::string& candidate) {
    if (candidate.size() < best.size()) best = candidate;
}

// The bytes that move the cursor along its row from column `from`.
std::string alongRow(const TermScreen* s, int from, int to) {
    if (from == to) return "";
    std::string best = to ? esc::kReturn + esc::cursorRight(to) : esc::kReturn;
    if (to > from) {
        keepShorter(best, esc::cursorRight(to - from));
    } else if (from - to <= kBackspacesAtMost) {
        std::string back;
        for (int k = 0; k < from - to; k++) back += esc::kBackspace;
        keepShorter(best, back);
    } else {
        keepShorter(best, esc::cursorLeft(from - to));
    }
    if (s->caps.axisMoves) keepShorter(best, esc::toColumn(to));
    return best;
}

// The bytes that move the cursor up or down its column, or false when the
// margins leave no safe way: a line feed on the bottom margin and a reverse
// index on the top one scroll, and cursor up and down stop at them.
bool upDown(const TermScreen* s, const TermPen* pen, int from, int to, std::string* bytes) {
    bytes->clear();
    if (from == to) return true;
    std::string best;
    auto offer = [&best](const std::string& c) {
        if (best.empty() || c.size() < best.size()) best = c;
    };
    if (s->caps.axisMoves) offer(esc::toRow(to));
    if (pen->marginTop >= 0) {
        int top = pen->marginTop, bottom = pen->marginBottom, n = std::abs(to - from);
        if (to > from) {
            if (from > bottom || to <= bottom) offer(esc::cursorDown(n));
            if (bottom < from || bottom >= to) {
                std::string feeds;
                for (int k = 0; k < n; k++) feeds += esc::kLineFeed;
                offer(feeds);
            }
        } else {
            if (from < top || to >= top) offer(esc::cursorUp(n));
            if (top > from || top <= to) {
                std::string ri;
                for (int k = 0; k < n; k++) ri += esc::kReverseIndex;
                offer(ri);
            }
        }
    }
    *bytes = best;
    return !best.empty();
}

}  // namespace

// (Only a character is sure to wrap a cursor waiting after the last column:
// other sequences may leave it on the last column or not.)
std::string termMoveBytes(const TermScreen* s, const TermPen* pen, int col, int row, bool writing) {
    if (pen->curRow == row && pen->curCol == col) return "";
    std::string best = esc::cursorTo(col, row);
    if (pen->curCol == s->cols) {
        if (writing && col == 0 && row == pen->curRow + 1 && row < s->rows && pen->marginBottom >= 0 &&
            pen->curRow != pen->marginBottom) {
            best.clear();
        }
    } else if (pen->curCol >= 0) {
        std::string vertical;
        if (upDown(s, pen, pen->curRow, row, &vertical)) keepShorter(best, alongRow(s, pen->curCol, col) + vertical);
    }
    return best;
}

void termMoveTo(const TermScreen* s, TermPen* pen, int col, int row, std::string& out, bool writing) {
    out += termMoveBytes(s, pen, col, row, writing);
    pen->curCol = col;
    pen->curRow = row;
}
