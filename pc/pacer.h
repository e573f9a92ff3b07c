// SPDX-License-Identifier: MIT
// The pacer: every front end's idle loop. It keeps the 70.086 Hz retrace
// clock on the front end's real time, gives the machine the ticks that have
// passed, shows the screen when a tick or a key wait calls for it, and
// sleeps between ticks, or through the frames of a rest (pc/quiet.h) while
// the program only polls an unchanged machine. A front end supplies the
// clock, the sleep, the input and the present; the pacer decides when.
#pragma once

#include <cstdint>

#include "pc/quiet.h"

struct PcPacerOps {
    // Microseconds of a steady clock.
    int64_t (*now)();
    // Sleeps until `until` (a time of now()) at most; it may return earlier,
    // and should when input comes. `forKey`: the program waits for a key
    // (else for a retrace). Input it takes goes to the machine, and key
    // events to pcPacerKeyEvent.
    void (*wait)(int64_t until, int forKey);
    // Takes whatever input has come without waiting.
    void (*poll)();
    // Shows what changed on the machine's display since the last present
    // (`all`: the whole screen, whatever changed). Returns 0 when some of it
    // is still to be shown (a slow terminal's picture), else 1.
    int (*present)(int all);
    // The front end draws the blink and cursor phases itself: a rest ends at
    // the next phase and holds the cursor steady once the machine stays
    // still for long (pc/quiet.h).
    int phases;
    // A frame or a tick that finds the clock late by several ticks gives the
    // machine one (the clock goes on from there), but the end of a rest all
    // that passed: for a front end whose present can take longer than a
    // frame (a terminal slow to take a picture), whose budget of bytes a
    // burst of frames would only swell. Else every tick that passed.
    int dropLate;
};

struct PcPacer {
    PcPacerOps ops;
    int64_t start = 0;   // now() at tick 0
    uint64_t ticks = 0;  // ticks given to the machine so far
    PcQuiet quiet;
    int presentAll = 1;  // the screen needs drawing whatever the display
    int wake = 0;        // something came that the program sees now
};

// Tick 0 is now.
void pcPacerStart(PcPacer* p, const PcPacerOps& ops);
// The host's idle (PcHost::idle). Returns 1 when a key wait ended because
// the program has input, else 0.
int pcPacerIdle(PcPacer* p, int reason);
// A key event reached the front end, whether or not it queued a key (the
// keyboard trap may take it), or Ctrl+Break: it ends a key wait and a rest,
// and the cursor blinks again at once.
void pcPacerKeyEvent(PcPacer* p);
// Something else the program or the screen must see now (terminal input, a
// signal, the end of a peek): it ends a key wait and a rest.
void pcPacerWake(PcPacer* p);
// The screen lost what it showed (exposed, resized, full screen toggled):
// it is drawn whole at the next present, which comes without waiting for
// the next tick.
void pcPacerPresentAll(PcPacer* p);

// The clock's one rounding rule: tick n starts at pcPacerTickTime(n), and
// pcPacerTicksBy(pcPacerTickTime(n)) is n, one microsecond earlier n - 1.
int64_t pcPacerTickTime(const PcPacer* p, uint64_t tick);
uint64_t pcPacerTicksBy(const PcPacer* p, int64_t t);
