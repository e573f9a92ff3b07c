// The screen writer's planner: of the ways to bring the terminal from what
// it shows to a new page (block moves, erases, the order of the rows), the
// one of fewest bytes.
#pragma once

#include <string>

#include "pc/terminal/screen.h"

// `f` is the page, where the shadow says it sits. Appends the plan's bytes
// and leaves the shadow and the pen as the terminal is after them.
void termDrawChanges(TermScreen* s, const TermPage& f, std::string& out);
