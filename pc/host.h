// SPDX-License-Identifier: MIT
// The emulated PC as its front ends see it: how a front end plugs in, runs
// the host while the program waits, delivers keys and hears what the machine
// does. The program and the graphics library never include this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/machine.h"

enum {
    PC_IDLE_KEY = 1,     // the program polled or waits for a key and none is queued
    PC_IDLE_FRAME = 2,   // the program waits for the next retrace
};

// Something the machine did, for a log.
enum PcEventKind {
    PC_EVENT_MODE,  // a mode set: `mode`
    PC_EVENT_DAC,   // DAC registers first .. first + count - 1 loaded (now in pcDac)
    PC_EVENT_BELL,
    PC_EVENT_OPEN,  // pcOpen of `name` in text or binary mode; `ok`: it opened
};
struct PcEvent {
    PcEventKind kind;
    int mode;
    int first, count;
    const char* name;
    int text, ok;
};

struct PcHost {
    // Runs the host while the program waits. For PC_IDLE_FRAME it returns at
    // the start of the next frame (after pcAdvanceFrame); for PC_IDLE_KEY it
    // handles input and returns once a key is queued or the next frame is due
    // (a poll that finds nothing must still return).
    void (*idle)(int reason);
    void (*bell)();                         // may be null
    void (*event)(const PcEvent& event);    // machine events for logs; may be null
    void (*shutdown)(int status);           // restore the host; may be null
};

void pcSetHost(const PcHost* host);
// The clock ticks.
void pcAdvanceFrame();
// The clock ticks until `*given`, the ticks a front end has given it so far,
// reaches `due`; returns whether it ticked.
bool pcAdvanceFramesTo(uint64_t* given, uint64_t due);

// ---- key delivery

// A press offers its make code (after E0h for the grey keys) to the tap and,
// unless the tap swallows it, queues `word` (0: nothing to queue). A release
// offers the break code only.
void pcKeyDown(uint8_t scan, int extended, uint16_t word);
void pcKeyUp(uint8_t scan, int extended);
// One raw code (the harness's scan:HH): offered to the tap; a make code it
// does not swallow is translated as the BIOS would (unshifted) and queued.
void pcRawScan(uint8_t code);
// Ctrl-Break: takes effect at the next key-waiting check.
void pcCtrlBreak();
// Key words waiting in the BIOS queue.
int pcKeysQueued();
// Num Lock in the BIOS flag byte, for a front end that follows the host's lock.
int pcNumLock();
void pcSetNumLock(int on);

// ---- the view and the pointer

struct PcView {
    int kind;          // PcViewKind
    uint32_t serial;   // changes whenever the view does
    int col, row, count, highlight;  // a menu
    char labels[PC_VIEW_MOST_ENTRIES][PC_TEXT_COLS + 1];
    char file[64];     // a document's or a picture's file
    int topLine, lines, firstRow, lastRow;  // a document
    char caption[PC_TEXT_COLS + 1];         // a picture
};
const PcView& pcView();

// A click or tap of the primary button on text cell (col, row), 0-based. It
// becomes the keys that do the same: on a menu's label, the moves to it and
// Enter; in a document, Page Up on the upper half of the screen and Page Down
// on the lower; at a wait for any key or a picture, Enter. Elsewhere, and
// while earlier keys are still queued, nothing.
void pcPointerTap(int col, int row);
// A wheel or a swipe in a document: `lines` Down keys (Up keys if negative),
// at most as many as keep a page of keys queued.
void pcPointerScroll(int lines);

// ---- the heap's limit (the harness's --heap)

void pcSetHeapCapacity(size_t bytes);  // 0: unlimited
size_t pcHeapUsed();                   // what the blocks cost (tests and fuzz targets use it)

// Resets every piece of machine state to power-on values (tests use it).
void pcReset();
