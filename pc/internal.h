// SPDX-License-Identifier: MIT
// What the machine's own files share: the front end plugged in, and each
// part's return to power-on state. Nothing outside pc/*.cpp includes this.
#pragma once

#include "pc/host.h"

// The front end; its fields may be null (and are, before one plugs in).
const PcHost& pcHost();
// Tells the front end's log, if it keeps one.
inline void pcEmit(const PcEvent& e) {
    if (pcHost().event) pcHost().event(e);
}

void pcResetVideo();
void pcResetClock();
void pcResetKeys();
void pcResetHeap();
void pcResetView();
