// SPDX-License-Identifier: MIT
// The screen writer's cursor motion: the fewest bytes from where the pen's
// cursor is to a cell, by what the terminal has and its margins allow.
#pragma once

#include <string>

#include "pc/terminal/screen.h"

// The bytes that move the cursor to (col, row). `writing`: a character in
// the current colours follows, so a cursor waiting to wrap needs no move to
// the start of the next row.
std::string termMoveBytes(const TermScreen* s, const TermPen* pen, int col, int row, bool writing);

// Appends those bytes and puts the pen's cursor there.
void termMoveTo(const TermScreen* s, TermPen* pen, int col, int row, std::string& out, bool writing = false);
