// SPDX-License-Identifier: MIT
// The BIOS key words a PC gives for presses, written down once, apart from
// the keyboard table that makes them: every front end's key test maps its
// own input (a harness token, a terminal's bytes, an SDL key, a browser
// event) to a press named here and expects the word named here. A change of
// the key table that is meant shows up as one edit of this table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

struct BiosWord {
    const char* press;  // the keys, modifiers first; "NumLock" when it is on
    uint16_t word;      // 0: the key gives none (a modifier)
};

inline const BiosWord kBiosWords[] = {
    // Letters, digits and punctuation, with the few Ctrl words the BIOS has.
    {"a", 0x1E61}, {"A", 0x1E41}, {"Ctrl+A", 0x1E01}, {"Alt+A", 0x1E00},
    {"b", 0x3062}, {"c", 0x2E63}, {"Ctrl+C", 0x2E03}, {"Ctrl+F", 0x2106}, {"q", 0x1071},
    {"x", 0x2D78}, {"Alt+X", 0x2D00}, {"z", 0x2C7A}, {"Ctrl+Z", 0x2C1A},
    {"Ctrl+Shift+Z", 0x2C1A}, {"1", 0x0231}, {"!", 0x0221}, {"Alt+1", 0x7800},
    {"@", 0x0340}, {"Ctrl+2", 0x0300}, {"Ctrl+6", 0x071E}, {"7", 0x0837},
    {"*", 0x092A}, {"Alt+0", 0x8100}, {"Ctrl+-", 0x0C1F}, {"[", 0x1A5B},
    {"Ctrl+[", 0x1A1B}, {"Ctrl+;", 0x0000}, {"?", 0x353F}, {"\\", 0x2B5C},
    {"|", 0x2B7C}, {"`", 0x2960},
    {"Space", 0x3920}, {"Alt+Space", 0x3920},
    // A character by its code page 437 byte (here 82h, e acute): no scan code.
    {"Alt+Keypad 130", 0x0082},
    // The keys the menus and the pager use, and their neighbours.
    {"Enter", 0x1C0D}, {"Ctrl+Enter", 0x1C0A}, {"Esc", 0x011B},
    {"Tab", 0x0F09}, {"Shift+Tab", 0x0F00}, {"Backspace", 0x0E08}, {"Ctrl+Backspace", 0x0E7F},
    {"Up", 0x4800}, {"Shift+Up", 0x4800}, {"Alt+Up", 0x9800}, {"Down", 0x5000},
    {"Left", 0x4B00}, {"Right", 0x4D00}, {"Home", 0x4700}, {"End", 0x4F00},
    {"PgUp", 0x4900}, {"PgDn", 0x5100}, {"Ins", 0x5200}, {"Del", 0x5300},
    {"Ctrl+Home", 0x7700}, {"Ctrl+End", 0x7500}, {"Ctrl+PgUp", 0x8400}, {"Ctrl+PgDn", 0x7600},
    {"Ctrl+Left", 0x7300}, {"Ctrl+Right", 0x7400},
    // Function keys in their four shift states.
    {"F1", 0x3B00}, {"F3", 0x3D00}, {"F4", 0x3E00}, {"F5", 0x3F00}, {"F10", 0x4400}, {"F11", 0x8500}, {"F12", 0x8600},
    {"Shift+F1", 0x5400}, {"Shift+F11", 0x8700}, {"Ctrl+F5", 0x6200}, {"Ctrl+F10", 0x6700},
    {"Alt+F5", 0x6C00}, {"Alt+F12", 0x8C00},
    // The keypad: cursor keys, or digits with Num Lock, Shift inverting it.
    {"Keypad 8", 0x4800}, {"NumLock Keypad 8", 0x4838}, {"NumLock Shift+Keypad 8", 0x4800},
    {"Ctrl+Keypad 9", 0x8400}, {"NumLock Keypad .", 0x532E}, {"Keypad Enter", 0x1C0D},
    {"Keypad /", 0x352F}, {"Keypad *", 0x372A}, {"Keypad -", 0x4A2D}, {"NumLock Keypad -", 0x4A2D},
    // Modifiers reach only the raw tap.
    {"Left Shift", 0}, {"Right Ctrl", 0}, {"Right Alt", 0},
};

// The word of the press named `press`; a name the table lacks fails the test.
inline uint16_t biosWord(const char* press) {
    for (const BiosWord& w : kBiosWords) {
        if (!std::strcmp(w.press, press)) return w.word;
    }
    ADD_FAILURE() << "no BIOS word for the press \"" << press << "\"";
    return 0xFFFF;
}
