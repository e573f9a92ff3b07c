// SPDX-License-Identifier: MIT
#include "pc/terminal/moves.h"

#include <algorithm>
#include <cstdlib>

#include "pc/terminal/cursor.h"
#include "pc/terminal/escapes.h"
#include "pc/terminal/sgr.h"

namespace {

// A row's look as one number, equal for rows that look the same; a row
// with a cell we do not know gets a number of its own.
uint64_t rowHash(const TermCell* cells, const uint8_t* known, int cols, uint64_t unknown) {
    uint64_t h = 1469598103934665603u;  // FNV-1a
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211u; };
    for (int c = 0; c < cols; c++) {
        if (known && !known[c]) return unknown;
        mix(cells[c].ch);
        mix(cells[c].bg);
        if (!termIsBlank(cells[c])) mix(uint64_t(cells[c].fg) << 1 | cells[c].blink);
    }
    return h;
}

bool fullWidth(const TermScreen* s, const TermGrid& grid) { return s->left == 0 && grid.cols == s->cols; }

}  // namespace

TermRowMatcher::TermRowMatcher(const TermScreen* screen, const TermGrid& newGrid) : s(screen), grid(&newGrid) {
    size_t rows = size_t(newGrid.rows);
    newHash.resize(rows);
    oldHash.resize(rows);
    answers.assign(rows * rows, -1);
    for (size_t r = 0; r < rows; r++) {
        size_t at = r * size_t(newGrid.cols);
        newHash[r] = rowHash(&newGrid.cells[at], nullptr, newGrid.cols, 0);
        oldHash[r] = rowHash(&s->shown[at], &s->known[at], newGrid.cols, ~newHash[r]);
    }
}

bool TermRowMatcher::operator()(int newRow, int oldRow) {
    int8_t& a = answers[size_t(newRow * grid->rows + oldRow)];
    if (a < 0) {
        a = newHash[size_t(newRow)] == oldHash[size_t(oldRow)] &&
            termFirstChange(*grid, newRow, termShownRow(s, oldRow)) < 0;
    }
    return a;
}

// Rows that the new grid has `by` rows higher (or lower) than the terminal.
TermMove termFindScroll(const TermGrid& grid, TermRowMatcher& matches) {
    std::vector<uint8_t> inPlace(size_t(grid.rows));
    for (int r = 0; r < grid.rows; r++) inPlace[size_t(r)] = matches(r, r);
    TermMove best;
    for (int d = 1; d < grid.rows - 1; d++) {
        for (int dir = -1; dir <= 1; dir += 2) {
            int by = d * dir;
            int r = 0;
            while (r < grid.rows) {
                int from = r + by;
                if (from < 0 || from >= grid.rows || !matches(r, from)) {
                    r++;
                    continue;
                }
                int first = r, gain = 0;
                while (r < grid.rows && r + by >= 0 && r + by < grid.rows && matches(r, r + by)) {
                    gain += !inPlace[size_t(r)];
                    r++;
                }
                // The region covers the moved rows and the rows they leave;
                // rows that matched in place there are lost.
                TermMove m;
                m.by = by;
                m.first = by > 0 ? first : first + by;
                m.last = by > 0 ? r - 1 + by : r - 1;
                int lostFrom = by > 0 ? r : m.first, lostTo = by > 0 ? m.last : first - 1;
                for (int k = lostFrom; k <= lostTo; k++) gain -= inPlace[size_t(k)];
                m.gain = gain;
                if (gain > best.gain) best = m;
            }
        }
    }
    return best;
}

void termSetRegion(const TermScreen* s, TermPen* pen, int top, int bottom, std::string& out) {
    if (pen->marginTop == top && pen->marginBottom == bottom) return;
    out += esc::region(top, bottom, s->rows);
    pen->marginTop = top;
    pen->marginBottom = bottom;
    pen->curCol = pen->curRow = 0;
}

void termMoveBlock(const TermScreen* s, TermPen* pen, const TermGrid& grid, const TermMove& m, std::string& out) {
    int top = s->top + m.first, bottom = s->top + m.last, n = std::abs(m.by);
    if (m.how == MOVE_ERASE || m.how == MOVE_ERASE_ALL) {
        termSetColours(s->caps, pen, TermCell{U' ', pen->sgrFg, m.bg, 0}, out);
        if (m.how == MOVE_ERASE) {
            termMoveTo(s, pen, 0, top, out);
            out += esc::kEraseBelow;
        } else {
            out += esc::kEraseScreen;
            if (pen->curCol == s->cols) pen->curCol = pen->curRow = -1;  // whether it still waits to wrap is unclear
        }
        return;
    }
    // Lines that come in take the current background, across the whole
    // width: beside the grid that must be the surround's.
    if (!fullWidth(s, grid)) termSetColours(s->caps, pen, TermCell{U' ', pen->sgrFg, TERM_SURROUND, 0}, out);
    else if (m.paint) termSetColours(s->caps, pen, grid.cells[size_t(termFirstNewRow(m) * grid.cols)], out);
    if (m.how == MOVE_LINES) {
        termMoveTo(s, pen, 0, top, out);  // some terminals also put the cursor on the first column
        out += m.by > 0 ? esc::deleteLines(n) : esc::insertLines(n);
    } else if (m.how == MOVE_COMMANDS) {
        termSetRegion(s, pen, top, bottom, out);
        out += m.by > 0 ? esc::scrollUp(n) : esc::scrollDown(n);
        if (pen->curCol == s->cols) pen->curCol = pen->curRow = -1;  // whether it still waits to wrap is unclear
    } else {
        termSetRegion(s, pen, top, bottom, out);
        // To the margin in the cursor's column or in the first, whichever is shorter.
        int row = m.by > 0 ? bottom : top;
        int col = pen->curCol >= 0 && pen->curCol < s->cols ? pen->curCol : 0;
        if (termMoveBytes(s, pen, 0, row, false).size() <= termMoveBytes(s, pen, col, row, false).size()) col = 0;
        termMoveTo(s, pen, col, row, out);
        for (int k = 0; k < n; k++) out += m.by > 0 ? esc::kLineFeed : esc::kReverseIndex;
    }
}

void TermBlankLine::take(const TermScreen* s, const TermPen& pen, int cols) {
    cells.assign(size_t(cols), TermCell{U' ', pen.sgrFg, s->caps.bce ? pen.sgrBg : TERM_DEFAULT, 0});
    known.assign(size_t(cols), uint8_t(pen.sgrKnown));
}

TermRowView termRowAfterMove(const TermScreen* s, const TermMove& m, int row, const TermBlankLine& blank) {
    if (!termInBlock(m, row)) return termShownRow(s, row);
    return termInBlock(m, row + m.by) ? termShownRow(s, row + m.by) : blank.view();
}

// Over the rows found, widened on the side where the blank lines come in to
// the grid's edge (moving rows that are rewritten anyway costs nothing,
// and a region that reaches the screen's edge is shorter to ask for), or
// widened to the region the terminal has set; by each means the terminal
// has; in the colours set or in those of the lines that come in.
std::vector<TermMove> termMoveChoices(const TermScreen* s, const TermGrid& grid, const TermMove& found) {
    std::vector<TermMove> choices(1);  // no move
    if (found.gain < 1) return choices;
    // Beside a narrower grid the lines that come in are painted in the
    // surround's colour: that needs a terminal that erases in colour.
    if (!fullWidth(s, grid) && !s->caps.bce) return choices;
    const TermPen& pen = s->pen;
    int setTop = pen.marginTop - s->top, setBottom = pen.marginBottom - s->top;  // in grid rows
    std::pair<int, int> regions[] = {{found.first, found.last},
                                     {found.by > 0 ? found.first : 0, found.by > 0 ? grid.rows - 1 : found.last},
                                     {setTop, setBottom}};
    for (auto [top, bottom] : regions) {
        if (top < 0 || top > found.first || bottom < found.last || bottom >= grid.rows) continue;
        for (int how : {MOVE_FEEDS, MOVE_COMMANDS, MOVE_LINES}) {
            if (how == MOVE_COMMANDS && !s->caps.scrollCommands) continue;
            bool linesReach = pen.marginTop >= 0 && bottom == setBottom && top >= setTop;
            if (how == MOVE_LINES && (!s->caps.insertLines || !linesReach)) continue;
            for (int paint = 0; paint <= (s->caps.bce && fullWidth(s, grid)); paint++) {
                TermMove m = found;
                m.first = top, m.last = bottom, m.how = how, m.paint = paint;
                bool seen = false;
                for (const TermMove& c : choices) {
                    seen = seen || (c.first == top && c.last == bottom && c.how == how && c.paint == paint);
                }
                if (!seen) choices.push_back(m);
            }
        }
    }
    return choices;
}

// Where erasing paints: from row `from` to the end of the screen, in the
// commonest blank colour of those rows, for each row that changes
// (starting on a row that stays would only wipe it), and the whole screen.
// The erase reaches beyond the grid, to the screen's edges and end, unless
// the grid fills the terminal: there it must paint the surround's colour.
std::vector<TermMove> termEraseChoices(const TermScreen* s, const TermGrid& grid, TermRowMatcher& matches) {
    std::vector<TermMove> choices;
    if (!s->caps.bce) return choices;
    bool fills = fullWidth(s, grid) && s->top == 0 && grid.rows == s->rows;
    std::vector<std::pair<uint32_t, int>> blanks;  // colour, count in the rows from `from` down
    for (int from = grid.rows - 1; from >= 0; from--) {
        const TermCell* row = &grid.cells[size_t(from * grid.cols)];
        for (int c = 0; c < grid.cols; c++) {
            if (!termIsBlank(row[c])) continue;
            auto it = std::find_if(blanks.begin(), blanks.end(), [&](const auto& b) { return b.first == row[c].bg; });
            if (it == blanks.end()) blanks.push_back({row[c].bg, 1});
            else it->second++;
        }
        if (blanks.empty() || (from && matches(from, from))) continue;
        TermMove m;
        m.first = from;
        m.last = grid.rows - 1;
        m.by = grid.rows - from;
        m.bg = fills ? std::max_element(blanks.begin(), blanks.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                       })->first
                     : TERM_SURROUND;
        m.how = MOVE_ERASE;
        choices.push_back(m);
        if (!from) {
            m.how = MOVE_ERASE_ALL;
            choices.push_back(m);
        }
    }
    return choices;
}
