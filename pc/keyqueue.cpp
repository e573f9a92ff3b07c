// SPDX-License-Identifier: MIT
// The BIOS keyboard: the key queue, the raw scan-code tap, Ctrl-C and
// Ctrl-Break, and the keys the front ends deliver.
#include "pc/internal.h"
#include "pc/keyboard.h"

uint8_t pcBiosKbdFlags;

namespace {

// The BIOS keyboard buffer, larger than the PC's 15 words so that a paste
// from a terminal is not cut short.
constexpr int kQueueSize = 256;
uint16_t queue[kQueueSize];
int queueHead, queueCount;
PcScanTap scanTap;
int breakIgnored, breakPending;
// The retrace of the last bell for a lost key, plus one (0: none yet).
uint32_t lostKeyBell;

// A full buffer loses the key and beeps, as a PC's does. A burst rings once
// a retrace: the front ends sound one bell per frame anyway.
void enqueue(uint16_t word) {
    if (queueCount < kQueueSize) {
        queue[(queueHead + queueCount++) % kQueueSize] = word;
    } else if (lostKeyBell != pcFrame() + 1) {
        lostKeyBell = pcFrame() + 1;
        pcBell();
    }
}

int offerToTap(uint8_t code) { return scanTap ? scanTap(code) : 0; }

// A make code as the BIOS translates it without Shift: the key's plain word.
uint16_t translateMake(uint8_t code) {
    const PcKey* key = pcKeyForMake(code);
    return key ? key->normal : 0;
}

// Ignored breaks are gone for good, as DOS consumes the Ctrl-C it checks:
// none is left queued to end the program once breaks count again.
void dropIgnoredBreaks() {
    breakPending = 0;
    while (queueCount && queue[queueHead] == PC_KEY_CTRL_C) {
        queueHead = (queueHead + 1) % kQueueSize;
        queueCount--;
    }
}

bool breakRequested() {
    return breakPending || (queueCount && queue[queueHead] == PC_KEY_CTRL_C);
}

}  // namespace

int pcKeyWaiting() {
    if (!queueCount && pcHost().idle) pcHost().idle(PC_IDLE_KEY);
    if (breakRequested()) {
        if (!breakIgnored) pcExit(PC_EXIT_BREAK);
        dropIgnoredBreaks();
    }
    return queueCount != 0;
}

uint16_t pcReadKey() {
    while (!queueCount) {
        if (!pcHost().idle) pcExit(PC_EXIT_NO_INPUT);  // nothing can ever arrive
        pcHost().idle(PC_IDLE_KEY);
    }
    uint16_t word = queue[queueHead];
    queueHead = (queueHead + 1) % kQueueSize;
    queueCount--;
    return word;
}

int pcKeysQueued() { return queueCount; }

int pcNumLock() { return pcBiosKbdFlags & PC_KBD_NUM_LOCK ? 1 : 0; }

void pcSetNumLock(int on) {
    pcBiosKbdFlags = uint8_t(on ? pcBiosKbdFlags | PC_KBD_NUM_LOCK : pcBiosKbdFlags & ~PC_KBD_NUM_LOCK);
}
void pcSetScanTap(PcScanTap tap) { scanTap = tap; }
void pcSetBreakIgnored(int ignored) {
    if (breakIgnored && !ignored) dropIgnoredBreaks();
    breakIgnored = ignored;
}

void pcKeyDown(uint8_t scan, int extended, uint16_t word) {
    if (extended) offerToTap(0xE0);
    if (offerToTap(scan)) return;
    if (word) enqueue(word);
}

void pcKeyUp(uint8_t scan, int extended) {
    if (extended) offerToTap(0xE0);
    offerToTap(uint8_t(scan | 0x80));
}

void pcRawScan(uint8_t code) {
    if (offerToTap(code) || code == 0xE0 || (code & 0x80)) return;
    if (uint16_t word = translateMake(code)) enqueue(word);
}

void pcCtrlBreak() {
    if (!breakIgnored) breakPending = 1;
}

void pcResetKeys() {
    queueHead = queueCount = 0;
    scanTap = nullptr;
    breakIgnored = breakPending = 0;
    lostKeyBell = 0;
    pcBiosKbdFlags = 0;
}
