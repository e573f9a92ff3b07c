// SPDX-License-Identifier: MIT
// What the emulated display shows, taken as a snapshot, so that a front end
// knows without drawing whether anything changed since it last showed it,
// and when the next change of a blink phase is due. Shared by the window,
// the terminal and the web page.
#pragma once

#include <cstdint>
#include <vector>

// The mode, the DAC, the cursor and the visible memory (the text page or
// the 64000 bytes of mode 13h), plus the blink and cursor phases when the
// front end draws those itself (the terminal leaves them to the terminal).
struct PcDisplay {
    std::vector<uint8_t> bytes;  // empty: nothing taken, equal to no display
};

enum { PC_DISPLAY_WITH_PHASES = 1 };

void pcDisplayTake(PcDisplay* out, int flags);
bool pcDisplaySame(const PcDisplay& a, const PcDisplay& b);

// The first frame after `frame` at which the picture changes by itself: the
// cursor's phase when it is visible and not held steady, a blinking cell's
// phase when the text page has one. UINT32_MAX when nothing on the display
// blinks.
uint32_t pcDisplayNextPhase(uint32_t frame);
