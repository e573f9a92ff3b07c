// The mode 13h screen in half blocks: two picture pixels a cell, one above
// the other.
#pragma once

#include "pc/terminal/screen.h"

// The size in cells of the 320x200 picture at 4:3 in a terminal of
// cols x rows: as large as fits, but no more than 2 columns (about 2.4
// cells) a picture pixel, since larger shows no more and costs bytes.
void termPictureSize(int cols, int rows, int* width, int* height);

// The picture scaled to its size in a terminal of cols x rows. Each half
// cell stands for the mean colour of its pixels, in light. With `palette`
// the terminal's 256 palette entries are the DAC and cells take DAC entries
// of their own pixels, so that a fade is palette changes only; else, in
// 24-bit colour, the mean itself, and in 256 or 16 `colours` an ordered
// dither of the terminal's standard colours. Where one entry or colour
// cannot show a half cell, a fixed pattern of several does, so that thin
// lines and dark gradients survive; the pattern is fixed in place, so a
// fade changes only the half cells whose mixture moves.
void termComposePicture(TermFrame* f, int cols, int rows, int utf8, int palette, int colours);
