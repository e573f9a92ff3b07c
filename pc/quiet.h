// SPDX-License-Identifier: MIT
// The rest rule: when the pacer (pc/pacer.h) may sleep through frames. The
// program only polls the keyboard and nothing on the machine changes between
// polls (the menus and the pager wait this way). Then nothing needs the
// retrace clock to tick on time, and the pacer sleeps until input, a signal,
// a resize, the next blink phase or PC_QUIET_MAX_REST_FRAMES, and on waking
// gives the clock all the frames that passed, so the program's time stays
// true.
#pragma once

#include <cstdint>

#include "pc/display.h"

// How long the machine must have stayed unchanged under polling before the
// front end rests: long enough that a program animating on the clock
// between polls is never taken for an idle one.
constexpr uint32_t PC_QUIET_AFTER_FRAMES = 35;
// A rest lasts at most this many frames (about a second), which bounds how
// late a program that looks at the clock without drawing could see it.
constexpr uint32_t PC_QUIET_MAX_REST_FRAMES = 70;
// After this long (about 10 s) with neither input nor a change on the
// machine, a front end that draws the cursor's blink holds the cursor visible
// and rests through its phases, as desktop toolkits stop blinking theirs;
// the next key or change makes it blink again at once.
constexpr uint32_t PC_QUIET_STEADY_CURSOR_FRAMES = 701;

struct PcQuiet {
    PcDisplay last;       // the machine at the last look
    PcDisplay now;        // room for the next look
    uint32_t sameSince = 0;  // the frame of the last change or key event
    int frameWaited = 0;  // the program waited for a retrace since then
};

// The program waits for a retrace: it is busy, not idle.
void pcQuietFrameWait(PcQuiet* q);
// A key event reached the front end (whether or not it queued a key).
void pcQuietKeyEvent(PcQuiet* q);

// Called as the program polls for a key and none is queued. Returns how many
// frames the front end may sleep from now (0: keep to the frame clock). Any
// key event ends the rest, also one the keyboard trap takes (it queues
// nothing, yet the program watches for it).
// `phases` says the front end draws the blink and cursor phases itself, so
// the rest ends at the next one; it also holds the cursor steady
// (pcSetCursorSteady) while the machine rests long enough.
uint32_t pcQuietRestFrames(PcQuiet* q, int phases);
