// SPDX-License-Identifier: MIT
// The page's keyboard events fed to the emulated PC's keyboard.
//
// A key's place comes from KeyboardEvent.code (the physical key, whatever the
// layout), looked up in the PC keyboard's map of HID usages, which names each
// key as `code` does; its character comes from KeyboardEvent.key (what the
// user's layout types), as the window takes SDL's text input.
#pragma once

#include "pc/keyboard.h"

// A key event as the page gives it: `code` and `key` are the event's strings.
struct WebKeyEvent {
    const char* code;
    const char* key;
    bool down;
    bool shift, ctrl, alt;
};

// The PC key a KeyboardEvent.code names, or null for one the PC lacks.
// Declared for the tests.
const PcKey* webKeyForCode(const char* code);

// Feeds one event to the machine. Returns 1 when it was Ctrl+Break, 0
// otherwise, and -1 for a key the PC keyboard lacks (left to the browser).
int webKeyEvent(const WebKeyEvent& e);
