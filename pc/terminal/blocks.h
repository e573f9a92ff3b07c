// SPDX-License-Identifier: MIT
// The mode 13h screen in half blocks: two picture pixels a cell, one above
// the other.
#pragma once

#include "pc/terminal/screen.h"

// The size in cells of the 320x200 picture at 4:3 in a terminal of
// cols x rows: as large as fits, but no more than 320x120 cells, a column
// and 1.2 half cells a picture pixel: larger shows no more of the picture,
// and a fade at that size already costs a few MB in 256 colours.
void termPictureSize(int cols, int rows, int* width, int* height);  // declared for the tests

// The picture scaled to its size in a terminal of cols x rows. Each half
// cell stands for the mean colour of its pixels, in light. With `palette`
// the terminal's 256 palette entries are the DAC, and a 4x4 pattern of half
// cells mixes the DAC entries of their pixels in the pixels' proportions,
// whatever the colours, so that a fade is palette changes only. Else, in
// 24-bit colour, the mean itself, and in 256 or 16 `colours` a pattern of
// the terminal's standard colours whose mean (in light) is the colour; the
// pattern is fixed in place, so that a fade changes only the half cells
// whose mixture moves. Thin lines and dark gradients so survive.
void termComposePicture(TermGrid* grid, int cols, int rows, int utf8, int palette, int colours);
