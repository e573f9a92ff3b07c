// SPDX-License-Identifier: MIT
// The emulated text page as a cell grid; pictures are in
// blocks.h and picture.h.
#pragma once

#include <cstdint>

#include "pc/terminal/screen.h"

// The glyph a CP437 byte shows: its Unicode character, or with `utf8` off
// an ASCII look-alike. Declared for the tests.
char32_t termGlyph(uint8_t byte, int utf8);

// The 80x25 text page. With `palette`, cells use terminal palette entries
// 0-15 loaded with the text colours; else their RGB colours.
void termComposeText(TermGrid* grid, int utf8, int palette);
