// SPDX-License-Identifier: MIT
// What the terminal's description (terminfo, for $TERM) says it can do.
#pragma once

#include <vector>

#include "pc/terminal/decoder.h"
#include "pc/terminal/screen.h"

struct TermInfo {
    int addressable = 1;  // it can place the cursor (a "dumb" terminal cannot)
    // What the screen writer may use: bce, Ss (cursor shapes), indn and rin
    // (SU, SD), il and dl, am with xenl (the cursor waits to wrap), hpa and
    // vpa; 16 colours, or 256 or direct colour when the description says so.
    // (Not rep: many terminals that take xterm's description lack it.)
    TermCaps caps = {.colours = TERM_COLOURS_16};
    std::vector<TermKeyString> keys;  // its key strings that begin with ESC
};

// Reads the description of $TERM; without one (an unknown type), the
// defaults above stand: an ANSI terminal.
void termInfoLoad(TermInfo* info, int fd);
