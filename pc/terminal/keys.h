// SPDX-License-Identifier: MIT
// Keys as a terminal reports them, and the PC key each one stands for.
#pragma once

#include <cstdint>

// A key is a Unicode code point (a character key) or one of the named keys
// below, which lie past the last code point.
enum TermKeyName : int {
    TK_ESCAPE = 0x110000,
    TK_ENTER,
    TK_TAB,
    TK_BACKSPACE,
    TK_UP,
    TK_DOWN,
    TK_LEFT,
    TK_RIGHT,
    TK_HOME,
    TK_END,
    TK_PGUP,
    TK_PGDN,
    TK_INSERT,
    TK_DELETE,
    TK_F1,  // TK_F1 + n is F(n+1), up to F12
    TK_F12 = TK_F1 + 11,
    TK_LSHIFT,
    TK_RSHIFT,
    TK_LCTRL,
    TK_RCTRL,
    TK_LALT,
    TK_RALT,
};

enum { TM_SHIFT = 1, TM_ALT = 2, TM_CTRL = 4 };

// What the PC keyboard and BIOS make of a key: the set-1 make code of the
// physical key (after E0h when `extended`), and the key word the BIOS queues
// (0 for keys that queue nothing, such as Shift).
struct TermPcKey {
    uint8_t scan;
    uint8_t extended;
    uint16_t word;
};

// Maps a key with its modifiers to the PC key of a US keyboard. A character
// key gives the character itself (Shift is already in it; an unshifted
// character with TM_SHIFT is shifted here). Returns 0 when the PC has no key
// for it.
int termPcKey(int key, int mods, TermPcKey* out);
