// SPDX-License-Identifier: MIT
// The screen writer's planner: of the ways to bring the terminal from what
// it shows to a new grid (block moves, erases, the order of the rows), the
// one of fewest bytes.
#pragma once

#include <string>

#include "pc/terminal/screen.h"

// `grid` sits where the shadow says. Appends the plan's bytes
// and leaves the shadow and the pen as the terminal is after them.
void termDrawChanges(TermScreen* s, const TermGrid& grid, std::string& out);
