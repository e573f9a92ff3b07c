// SPDX-License-Identifier: MIT
// The screen writer's block moves (moves): finding rows of the new grid that the
// terminal shows elsewhere, the ways to move them there (the terminal's own
// scrolling), and erasing many rows at once, which counts as a move too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/terminal/rows.h"
#include "pc/terminal/screen.h"

// How a block of rows is moved: by SU/SD, by line feeds at the bottom
// margin or reverse indexes at the top one, or by deleting or inserting
// lines at the block's top (which needs no region of its own when the block
// ends on the bottom margin). Erasing from the region's top to the end of
// the screen (or the whole screen) in one colour is a move too: the region
// moves out by its whole height and blank lines come in.
enum { MOVE_COMMANDS, MOVE_FEEDS, MOVE_LINES, MOVE_ERASE, MOVE_ERASE_ALL };

struct TermMove {
    int first = 0, last = 0;  // region, grid rows
    int by = 0;               // > 0: content moves up; 0: no move
    int gain = 0;             // rows it saves rewriting
    int how = MOVE_FEEDS;
    int paint = 0;    // first take the colours of the lines that come in
    uint32_t bg = 0;  // the colour an erase paints
};

// Whether a row of the new grid looks as a row the terminal shows: by the
// rows' hashes first, cell by cell only when those are equal; each answer
// kept for the rest of the update.
struct TermRowMatcher {
    const TermScreen* s;
    const TermGrid* grid;
    std::vector<uint64_t> newHash, oldHash;
    std::vector<int8_t> answers;  // -1: not asked yet

    TermRowMatcher(const TermScreen* screen, const TermGrid& newGrid);
    bool operator()(int newRow, int oldRow);
};

inline bool termInBlock(const TermMove& m, int row) { return m.by && row >= m.first && row <= m.last; }
// The first row that a block move leaves blank.
inline int termFirstNewRow(const TermMove& m) { return m.by > 0 ? m.last + 1 - m.by : m.first; }

// The block move of rows that saves the most rewritten rows.
TermMove termFindScroll(const TermGrid& grid, TermRowMatcher& matches);

// The ways to make the move found, and the erases, each a plan's start.
std::vector<TermMove> termMoveChoices(const TermScreen* s, const TermGrid& grid, const TermMove& found);
std::vector<TermMove> termEraseChoices(const TermScreen* s, const TermGrid& grid, TermRowMatcher& matches);

void termMoveBlock(const TermScreen* s, TermPen* pen, const TermGrid& grid, const TermMove& m, std::string& out);

// The blank lines a block move brings in: erasing paints the current
// background where the terminal does that, else the default one.
struct TermBlankLine {
    std::vector<TermCell> cells;
    std::vector<uint8_t> known;
    void take(const TermScreen* s, const TermPen& pen, int cols);
    TermRowView view() const { return {cells.data(), known.data()}; }
};

// What the terminal shows on row `row` once the block has moved.
TermRowView termRowAfterMove(const TermScreen* s, const TermMove& m, int row, const TermBlankLine& blank);

// Sets the scrolling region (which homes the cursor) unless it is set.
void termSetRegion(const TermScreen* s, TermPen* pen, int top, int bottom, std::string& out);
