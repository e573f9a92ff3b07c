// The screen writer's colours: a cell colour as SGR parameters, in the
// terminal's palette, its 256 colours or its 16 where it has no more, and
// the pen's colours set for the next cell.
#pragma once

#include <cstdint>
#include <string>

#include "pc/terminal/screen.h"

// The nearest entry of the 256-colour palette's cube and grey ramp
// (entries 16-255; the first 16 are the terminal's own and so unknown).
int termNearest256(uint32_t rgb);
// The nearest of the 16 ANSI colours, taken to be the PC's text colours in
// ANSI order.
int termNearest16(uint32_t rgb);

// Appends colour `c` as SGR parameters (after a ';' if `params` has some).
void termColourParam(int colours, uint32_t c, bool fg, std::string& params);

// The pen's colours are those of `c` (a blank needs only its background).
bool termInPenColours(const TermPen* pen, const TermCell& c);
// Sets the colours for writing `c`.
void termSetColours(const TermCaps& caps, TermPen* pen, const TermCell& c, std::string& out);
