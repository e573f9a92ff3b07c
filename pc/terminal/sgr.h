// SPDX-License-Identifier: MIT
// The screen writer's colours (SGR): a cell colour as SGR parameters, in
// the terminal's palette, its 256 colours or its 16 where it has no more
// (the nearest by eye, from colour.h), and the pen's colours set for the
// next cell.
#pragma once

#include <cstdint>
#include <string>

#include "pc/terminal/screen.h"

// Appends colour `c` as SGR parameters (after a ';' if `params` has some).
void termColourParam(int colours, uint32_t c, bool fg, std::string& params);

// The pen's colours are those of `c` (a blank needs only its background).
bool termInPenColours(const TermPen* pen, const TermCell& c);
// Sets the colours for writing `c`.
void termSetColours(const TermCaps& caps, TermPen* pen, const TermCell& c, std::string& out);
