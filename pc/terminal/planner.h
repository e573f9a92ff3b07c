// The screen writer's planner: of the ways to bring the terminal from what
// it shows to a new frame (block moves, erases, the order of the rows), the
// one of fewest bytes.
#pragma once

#include <string>

#include "pc/terminal/screen.h"

// `f` is the frame, where the shadow says it sits. Appends the plan's bytes
// and leaves the shadow and the pen as the terminal is after them.
void termDrawChanges(TermScreen* s, const TermFrame& f, std::string& out);
