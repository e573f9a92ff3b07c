// SPDX-License-Identifier: MIT
// The PC keyboard and its BIOS's key words, written once for every front end.
#include "pc/keyboard.h"

namespace {

constexpr uint16_t word(uint8_t code, uint8_t ch) { return uint16_t(code << 8 | ch); }

// A typing key: its characters unshifted and shifted, its Ctrl and Alt words
// (Alt gives the scan code alone but on the top row, whose Alt words are 78h-83h).
constexpr PcKey typed(uint8_t code, char normal, char shift, uint16_t ctrl, uint16_t alt = 0) {
    return {code, 0, PC_KEY_TYPED, word(code, uint8_t(normal)), word(code, uint8_t(shift)), ctrl,
            alt ? alt : word(code, 0)};
}
// A letter: Shift gives the capital, Ctrl the control character 01h-1Ah.
constexpr PcKey letter(uint8_t code, char ch) {
    return typed(code, ch, char(ch - 0x20), word(code, uint8_t(ch - 'a' + 1)));
}
constexpr PcKey plain(uint8_t code, uint8_t extended, uint16_t normal, uint16_t shift, uint16_t ctrl,
                      uint16_t alt) {
    return {code, extended, PC_KEY_PLAIN, normal, shift, ctrl, alt};
}
// F1-F10: the BIOS numbers their Shift, Ctrl and Alt words on from 54h, 5Eh and 68h.
constexpr PcKey function(int n) {
    uint8_t code = uint8_t(0x3B + n - 1);
    return plain(code, 0, word(code, 0), word(uint8_t(0x54 + n - 1), 0), word(uint8_t(0x5E + n - 1), 0),
                 word(uint8_t(0x68 + n - 1), 0));
}
// A grey cursor key: Shift changes nothing; Ctrl and Alt have words of their own.
constexpr PcKey grey(uint8_t code, uint8_t ctrl, uint8_t alt) {
    return plain(code, 1, word(code, 0), word(code, 0), word(ctrl, 0), word(alt, 0));
}
// A keypad key: the cursor word, or its digit with Num Lock (or Shift).
constexpr PcKey pad(uint8_t code, char digit, uint8_t ctrl) {
    return {code, 0, PC_KEY_PAD, word(code, 0), word(code, uint8_t(digit)), word(ctrl, 0), 0};
}
// A key that gives no word of its own (modifiers and locks): make and break codes only.
constexpr PcKey silent(uint8_t code, uint8_t extended) { return plain(code, extended, 0, 0, 0, 0); }

}  // namespace

// In PcKeyId order.
const PcKey pcKeys[PCK_COUNT] = {
    // The typing keys, by row, with the characters of the US layout.
    typed(0x29, '`', '~', 0),
    typed(0x02, '1', '!', 0, 0x7800),
    typed(0x03, '2', '@', word(0x03, 0x00), 0x7900),
    typed(0x04, '3', '#', 0, 0x7A00),
    typed(0x05, '4', '$', 0, 0x7B00),
    typed(0x06, '5', '%', 0, 0x7C00),
    typed(0x07, '6', '^', word(0x07, 0x1E), 0x7D00),
    typed(0x08, '7', '&', 0, 0x7E00),
    typed(0x09, '8', '*', 0, 0x7F00),
    typed(0x0A, '9', '(', 0, 0x8000),
    typed(0x0B, '0', ')', 0, 0x8100),
    typed(0x0C, '-', '_', word(0x0C, 0x1F), 0x8200),
    typed(0x0D, '=', '+', 0, 0x8300),
    letter(0x10, 'q'), letter(0x11, 'w'), letter(0x12, 'e'), letter(0x13, 'r'), letter(0x14, 't'),
    letter(0x15, 'y'), letter(0x16, 'u'), letter(0x17, 'i'), letter(0x18, 'o'), letter(0x19, 'p'),
    typed(0x1A, '[', '{', word(0x1A, 0x1B)),
    typed(0x1B, ']', '}', word(0x1B, 0x1D)),
    letter(0x1E, 'a'), letter(0x1F, 's'), letter(0x20, 'd'), letter(0x21, 'f'), letter(0x22, 'g'),
    letter(0x23, 'h'), letter(0x24, 'j'), letter(0x25, 'k'), letter(0x26, 'l'),
    typed(0x27, ';', ':', 0),
    typed(0x28, '\'', '"', 0),
    typed(0x2B, '\\', '|', word(0x2B, 0x1C)),
    typed(0x56, '\\', '|', 0),  // the 102nd key, left of Z
    letter(0x2C, 'z'), letter(0x2D, 'x'), letter(0x2E, 'c'), letter(0x2F, 'v'), letter(0x30, 'b'),
    letter(0x31, 'n'), letter(0x32, 'm'),
    typed(0x33, ',', '<', 0),
    typed(0x34, '.', '>', 0),
    typed(0x35, '/', '?', 0),
    typed(0x39, ' ', ' ', word(0x39, ' '), word(0x39, ' ')),  // Alt+Space keeps its space

    plain(0x01, 0, 0x011B, 0x011B, 0x011B, 0x0100),  // Escape
    plain(0x0E, 0, 0x0E08, 0x0E08, 0x0E7F, 0x0E00),  // Backspace
    plain(0x0F, 0, 0x0F09, 0x0F00, 0x9400, 0xA500),  // Tab
    plain(0x1C, 0, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00),  // Enter

    function(1), function(2), function(3), function(4), function(5),
    function(6), function(7), function(8), function(9), function(10),
    plain(0x57, 0, 0x8500, 0x8700, 0x8900, 0x8B00),  // F11
    plain(0x58, 0, 0x8600, 0x8800, 0x8A00, 0x8C00),  // F12

    grey(0x47, 0x77, 0x97), grey(0x48, 0x8D, 0x98), grey(0x49, 0x84, 0x99),  // Home Up PgUp
    grey(0x4B, 0x73, 0x9B), grey(0x4D, 0x74, 0x9D),                          // Left Right
    grey(0x4F, 0x75, 0x9F), grey(0x50, 0x91, 0xA0), grey(0x51, 0x76, 0xA1),  // End Down PgDn
    grey(0x52, 0x92, 0xA2), grey(0x53, 0x93, 0xA3),                          // Ins Del

    pad(0x47, '7', 0x77), pad(0x48, '8', 0x8D), pad(0x49, '9', 0x84),
    pad(0x4B, '4', 0x73), pad(0x4C, '5', 0x8F), pad(0x4D, '6', 0x74),
    pad(0x4F, '1', 0x75), pad(0x50, '2', 0x91), pad(0x51, '3', 0x76),
    pad(0x52, '0', 0x92), pad(0x53, '.', 0x93),
    plain(0x37, 0, 0x372A, 0x372A, 0x9600, 0x3700),  // keypad *
    plain(0x4A, 0, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00),  // keypad -
    plain(0x4E, 0, 0x4E2B, 0x4E2B, 0x9000, 0x4E00),  // keypad +
    plain(0x35, 1, 0x352F, 0x352F, 0x9500, 0xA400),  // keypad /
    plain(0x1C, 1, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600),  // keypad Enter

    silent(0x1D, 0), silent(0x1D, 1),  // Ctrl left, right
    silent(0x2A, 0), silent(0x36, 0),  // Shift
    silent(0x38, 0), silent(0x38, 1),  // Alt
    silent(0x5B, 1), silent(0x5C, 1), silent(0x5D, 1),  // the two system keys, the menu key
    silent(0x37, 1),  // Print Screen
    silent(0x3A, 0), silent(0x45, 0), silent(0x46, 0),  // Caps, Num and Scroll Lock
    // Pause counts only as Ctrl+Break, whose codes are E0h 46h.
    silent(0x46, 1),
};

const PcKey* pcKeyForChar(char ch) {
    for (const PcKey& k : pcKeys) {
        if (k.kind != PC_KEY_TYPED) continue;
        if ((k.normal & 0xFF) == uint8_t(ch) || (k.shift & 0xFF) == uint8_t(ch)) return &k;
    }
    return nullptr;
}

const PcKey* pcKeyForMake(uint8_t code) {
    for (const PcKey& k : pcKeys)
        if (k.code == code && !k.extended) return &k;
    return nullptr;
}

uint16_t pcKeyWord(const PcKey& key, int mods, char letter) {
    const PcKey* k = &key;
    if (mods & (PC_MOD_CTRL | PC_MOD_ALT) && letter >= 'a' && letter <= 'z') {
        if (const PcKey* moved = pcKeyForChar(letter)) k = moved;
    }
    if (mods & PC_MOD_ALT) return k->alt;
    if (mods & PC_MOD_CTRL) return k->ctrl;
    bool shifted = mods & PC_MOD_SHIFT;
    if (k->kind == PC_KEY_PAD && (mods & PC_MOD_NUMLOCK)) shifted = !shifted;
    return shifted ? k->shift : k->normal;
}

bool pcKeyIsTyped(const PcKey& key, int mods) {
    return key.kind == PC_KEY_TYPED && !(mods & (PC_MOD_CTRL | PC_MOD_ALT));
}

// ------------------------------------------------------------ HID usages

const PcHidKey pcHidKeys[] = {
    {0x04, PCK_A, "KeyA"}, {0x05, PCK_B, "KeyB"}, {0x06, PCK_C, "KeyC"}, {0x07, PCK_D, "KeyD"},
    {0x08, PCK_E, "KeyE"}, {0x09, PCK_F, "KeyF"}, {0x0A, PCK_G, "KeyG"}, {0x0B, PCK_H, "KeyH"},
    {0x0C, PCK_I, "KeyI"}, {0x0D, PCK_J, "KeyJ"}, {0x0E, PCK_K, "KeyK"}, {0x0F, PCK_L, "KeyL"},
    {0x10, PCK_M, "KeyM"}, {0x11, PCK_N, "KeyN"}, {0x12, PCK_O, "KeyO"}, {0x13, PCK_P, "KeyP"},
    {0x14, PCK_Q, "KeyQ"}, {0x15, PCK_R, "KeyR"}, {0x16, PCK_S, "KeyS"}, {0x17, PCK_T, "KeyT"},
    {0x18, PCK_U, "KeyU"}, {0x19, PCK_V, "KeyV"}, {0x1A, PCK_W, "KeyW"}, {0x1B, PCK_X, "KeyX"},
    {0x1C, PCK_Y, "KeyY"}, {0x1D, PCK_Z, "KeyZ"},
    {0x1E, PCK_1, "Digit1"}, {0x1F, PCK_2, "Digit2"}, {0x20, PCK_3, "Digit3"}, {0x21, PCK_4, "Digit4"},
    {0x22, PCK_5, "Digit5"}, {0x23, PCK_6, "Digit6"}, {0x24, PCK_7, "Digit7"}, {0x25, PCK_8, "Digit8"},
    {0x26, PCK_9, "Digit9"}, {0x27, PCK_0, "Digit0"},
    {0x28, PCK_ENTER, "Enter"}, {0x29, PCK_ESCAPE, "Escape"}, {0x2A, PCK_BACKSPACE, "Backspace"},
    {0x2B, PCK_TAB, "Tab"}, {0x2C, PCK_SPACE, "Space"}, {0x2D, PCK_MINUS, "Minus"},
    {0x2E, PCK_EQUALS, "Equal"}, {0x2F, PCK_LBRACKET, "BracketLeft"}, {0x30, PCK_RBRACKET, "BracketRight"},
    {0x31, PCK_BACKSLASH, "Backslash"},
    {0x32, PCK_BACKSLASH, nullptr},  // the same key on ISO keyboards, which browsers also call Backslash
    {0x33, PCK_SEMICOLON, "Semicolon"}, {0x34, PCK_APOSTROPHE, "Quote"}, {0x35, PCK_GRAVE, "Backquote"},
    {0x36, PCK_COMMA, "Comma"}, {0x37, PCK_PERIOD, "Period"}, {0x38, PCK_SLASH, "Slash"},
    {0x39, PCK_CAPSLOCK, "CapsLock"},
    {0x3A, PCK_F1, "F1"}, {0x3B, PCK_F2, "F2"}, {0x3C, PCK_F3, "F3"}, {0x3D, PCK_F4, "F4"},
    {0x3E, PCK_F5, "F5"}, {0x3F, PCK_F6, "F6"}, {0x40, PCK_F7, "F7"}, {0x41, PCK_F8, "F8"},
    {0x42, PCK_F9, "F9"}, {0x43, PCK_F10, "F10"}, {0x44, PCK_F11, "F11"}, {0x45, PCK_F12, "F12"},
    {0x46, PCK_PRINTSCREEN, "PrintScreen"}, {0x47, PCK_SCROLLLOCK, "ScrollLock"}, {0x48, PCK_PAUSE, "Pause"},
    {0x49, PCK_INSERT, "Insert"}, {0x4A, PCK_HOME, "Home"}, {0x4B, PCK_PGUP, "PageUp"},
    {0x4C, PCK_DELETE, "Delete"}, {0x4D, PCK_END, "End"}, {0x4E, PCK_PGDN, "PageDown"},
    {0x4F, PCK_RIGHT, "ArrowRight"}, {0x50, PCK_LEFT, "ArrowLeft"}, {0x51, PCK_DOWN, "ArrowDown"},
    {0x52, PCK_UP, "ArrowUp"},
    {0x53, PCK_NUMLOCK, "NumLock"}, {0x54, PCK_KP_DIVIDE, "NumpadDivide"},
    {0x55, PCK_KP_MULTIPLY, "NumpadMultiply"}, {0x56, PCK_KP_MINUS, "NumpadSubtract"},
    {0x57, PCK_KP_PLUS, "NumpadAdd"}, {0x58, PCK_KP_ENTER, "NumpadEnter"},
    {0x59, PCK_KP1, "Numpad1"}, {0x5A, PCK_KP2, "Numpad2"}, {0x5B, PCK_KP3, "Numpad3"},
    {0x5C, PCK_KP4, "Numpad4"}, {0x5D, PCK_KP5, "Numpad5"}, {0x5E, PCK_KP6, "Numpad6"},
    {0x5F, PCK_KP7, "Numpad7"}, {0x60, PCK_KP8, "Numpad8"}, {0x61, PCK_KP9, "Numpad9"},
    {0x62, PCK_KP0, "Numpad0"}, {0x63, PCK_KP_PERIOD, "NumpadDecimal"},
    {0x64, PCK_102ND, "IntlBackslash"}, {0x65, PCK_MENU, "ContextMenu"},
    {0xE0, PCK_LCTRL, "ControlLeft"}, {0xE1, PCK_LSHIFT, "ShiftLeft"}, {0xE2, PCK_LALT, "AltLeft"},
    {0xE3, PCK_LGUI, "MetaLeft"}, {0xE4, PCK_RCTRL, "ControlRight"}, {0xE5, PCK_RSHIFT, "ShiftRight"},
    {0xE6, PCK_RALT, "AltRight"}, {0xE7, PCK_RGUI, "MetaRight"},
};
const int pcHidKeyCount = int(sizeof pcHidKeys / sizeof pcHidKeys[0]);

const PcKey* pcKeyForHid(unsigned usage) {
    for (const PcHidKey& k : pcHidKeys)
        if (k.usage == usage) return &pcKeys[k.key];
    return nullptr;
}
