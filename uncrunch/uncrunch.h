// SPDX-License-Identifier: MIT
// Crunched text screens: the decoder and the built-in title screen.
#pragma once

#include <cstdint>

// The built-in title screen, which DisplayAnsi paints until Set_title is
// called. The program builds its own from the catalogue's lines; the bundled
// package's lines build this very screen.
extern const uint8_t IMAGEDATA[];
extern const uint16_t IMAGEDATA_LENGTH;  // 177 bytes

// Decodes `length` bytes of a crunched stream into text memory from
// `destination` on; nothing is written past the end of text memory.
int UNCRUNCH(const uint8_t* source, uint16_t length, uint8_t* destination);
int DisplayAnsi();  // the title screen at the top left of the text page

// Makes DisplayAnsi paint the title screen of these lines (code page 437)
// instead of the built-in one: the same bars and help bar, `title` and
// `subtitle` centred on rows 4 and 5, `credit` ending in column 79 of row
// 23. Lines longer than the row are cut at its edge.
int Set_title(const char* title, const char* subtitle, const char* credit);
