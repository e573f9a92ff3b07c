// SPDX-License-Identifier: MIT
// The retrace clock: the program waits for the next retrace and the front
// end makes time pass.
#include "pc/internal.h"

namespace {
uint32_t frame;
}  // namespace

void pcWaitRetrace() {
    if (pcHost().idle) {
        uint32_t before = frame;
        while (frame == before) pcHost().idle(PC_IDLE_FRAME);
    } else {
        frame++;
    }
}

uint32_t pcFrame() { return frame; }
void pcAdvanceFrame() { frame++; }

bool pcAdvanceFramesTo(uint64_t* given, uint64_t due) {
    if (due <= *given) return false;
    frame += uint32_t(due - *given);
    *given = due;
    return true;
}
void pcResetClock() { frame = 0; }
