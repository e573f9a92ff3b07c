// SPDX-License-Identifier: MIT
// The crunched text-screen encoder: the crunch tool's, and the program's for
// the title screen it builds from a package's title lines.
#pragma once

#include <cstdint>
#include <vector>

// An 80x25 screen: character, attribute per cell, row after row.
constexpr int CRUNCH_CELLS = 80 * 25;

// Encodes the screen as the shortest stream the code table allows that
// writes every cell except the blanks (20h) in attribute `blankAttr` that
// end a row: those are left as the screen had them. The stream starts in
// attribute 00h at the top left corner.
std::vector<uint8_t> crunchScreen(const uint8_t cells[CRUNCH_CELLS * 2], uint8_t blankAttr);
