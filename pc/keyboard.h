// SPDX-License-Identifier: MIT
// The PC keyboard: each key's set-1 make code and the BIOS key words it gives
// plain, with Shift, with Ctrl and with Alt, on a US layout. Every front end
// maps its host's keys to these keys and takes the codes and words from here.
#pragma once

#include <cstdint>

// How a press becomes a key word.
enum PcKeyKind : uint8_t {
    PC_KEY_PLAIN,  // the word comes from the table alone
    PC_KEY_TYPED,  // a typing key: its words carry its US characters, unshifted and shifted
    PC_KEY_PAD,    // a keypad key: Num Lock (or Shift) picks its digit word
};

struct PcKey {
    uint8_t code;      // set-1 make code
    uint8_t extended;  // sent after E0h (the grey keys)
    uint8_t kind;      // PcKeyKind
    uint16_t normal, shift, ctrl, alt;  // BIOS key words; 0: the BIOS gives none
};

// The keys, in the order of the table: typing keys by row, then the keys
// around them. The order matters where two keys type the same character
// (the 102nd key repeats the backslash key): the first one is the US key.
enum PcKeyId : uint8_t {
    PCK_GRAVE, PCK_1, PCK_2, PCK_3, PCK_4, PCK_5, PCK_6, PCK_7, PCK_8, PCK_9, PCK_0, PCK_MINUS, PCK_EQUALS,
    PCK_Q, PCK_W, PCK_E, PCK_R, PCK_T, PCK_Y, PCK_U, PCK_I, PCK_O, PCK_P, PCK_LBRACKET, PCK_RBRACKET,
    PCK_A, PCK_S, PCK_D, PCK_F, PCK_G, PCK_H, PCK_J, PCK_K, PCK_L, PCK_SEMICOLON, PCK_APOSTROPHE,
    PCK_BACKSLASH, PCK_102ND,
    PCK_Z, PCK_X, PCK_C, PCK_V, PCK_B, PCK_N, PCK_M, PCK_COMMA, PCK_PERIOD, PCK_SLASH, PCK_SPACE,
    PCK_ESCAPE, PCK_BACKSPACE, PCK_TAB, PCK_ENTER,
    PCK_F1, PCK_F2, PCK_F3, PCK_F4, PCK_F5, PCK_F6, PCK_F7, PCK_F8, PCK_F9, PCK_F10, PCK_F11, PCK_F12,
    PCK_HOME, PCK_UP, PCK_PGUP, PCK_LEFT, PCK_RIGHT, PCK_END, PCK_DOWN, PCK_PGDN, PCK_INSERT, PCK_DELETE,
    PCK_KP7, PCK_KP8, PCK_KP9, PCK_KP4, PCK_KP5, PCK_KP6, PCK_KP1, PCK_KP2, PCK_KP3, PCK_KP0, PCK_KP_PERIOD,
    PCK_KP_MULTIPLY, PCK_KP_MINUS, PCK_KP_PLUS, PCK_KP_DIVIDE, PCK_KP_ENTER,
    PCK_LCTRL, PCK_RCTRL, PCK_LSHIFT, PCK_RSHIFT, PCK_LALT, PCK_RALT, PCK_LGUI, PCK_RGUI, PCK_MENU,
    PCK_PRINTSCREEN, PCK_CAPSLOCK, PCK_NUMLOCK, PCK_SCROLLLOCK, PCK_PAUSE,
    PCK_COUNT
};

extern const PcKey pcKeys[PCK_COUNT];

inline const PcKey& pcKey(PcKeyId id) { return pcKeys[id]; }

// Modifier state for the words, as the BIOS sees it.
enum { PC_MOD_SHIFT = 1, PC_MOD_CTRL = 2, PC_MOD_ALT = 4, PC_MOD_NUMLOCK = 8 };

// The typing key whose unshifted or shifted US character is `ch` (ASCII), or null.
const PcKey* pcKeyForChar(char ch);
// The key whose make code is `code` without E0h, or null.
const PcKey* pcKeyForMake(uint8_t code);

// The key word a press gives with `mods` (PC_MOD_*). `letter` is the
// lower-case letter the user's layout puts on the key ('a'-'z'), or 0: Ctrl
// and Alt letters follow the layout, so that Ctrl+C is 2E03h wherever the
// layout has its C.
uint16_t pcKeyWord(const PcKey& key, int mods, char letter = 0);

// Whether a press reaches the program as a typed character rather than as a
// word of the table: a typing key without Ctrl or Alt.
bool pcKeyIsTyped(const PcKey& key, int mods);

// ---- host keys named by USB HID usage (keyboard page 07h)

// Every host key the PC keyboard has, by HID usage. Hosts that name keys by
// their HID usage (SDL's scancodes, a browser's KeyboardEvent.code) share
// this map.
struct PcHidKey {
    uint16_t usage;
    PcKeyId key;
    const char* name;  // the key's name in the UI Events `code` property ("KeyA")
};
extern const PcHidKey pcHidKeys[];
extern const int pcHidKeyCount;
// The PC key of a HID usage, or null for a key the PC keyboard lacks.
const PcKey* pcKeyForHid(unsigned usage);
