// SPDX-License-Identifier: MIT
// The screen writer's cells: comparing a row of the grid with what the
// terminal shows, and writing the cells that differ.
#pragma once

#include <cstdint>
#include <string>

#include "pc/terminal/screen.h"

// A row of the grid area as the terminal shows it at some point of an
// update. Rows and columns here are the grid's; the terminal's are offset
// by where the grid sits.
struct TermRowView {
    const TermCell* cells;
    const uint8_t* known;  // 0 where we do not know
};

// A row as the shadow has it.
TermRowView termShownRow(const TermScreen* s, int row);

inline bool termCellDiffers(const TermRowView& was, const TermCell* want, int col) {
    return !was.known[col] || !termLooksSame(was.cells[col], want[col]);
}

// The first cell where grid row `row` differs from `was`, or -1.
int termFirstChange(const TermGrid& grid, int row, const TermRowView& was);

// Writes grid row `row` where it differs from `was`, on grid row `at`
// (another row when a block move is to bring it into place).
void termDrawRow(const TermScreen* s, TermPen* pen, const TermGrid& grid, int row, int at, const TermRowView& was,
                 std::string& out);
