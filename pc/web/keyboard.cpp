#include "pc/web/keyboard.h"

#include <cstdlib>
#include <cstring>

#include "pc/machine.h"
#include "pc/window/keymap.h"

namespace {

// The names of KeyboardEvent.code that follow no numbering rule, with their
// HID usages. Letters, digits, F1-F12 and the keypad digits are numbered below.
struct NamedKey {
    const char* code;
    int usage;
};
const NamedKey kNamed[] = {
    {"Enter", 0x28}, {"Escape", 0x29}, {"Backspace", 0x2A}, {"Tab", 0x2B}, {"Space", 0x2C},
    {"Minus", 0x2D}, {"Equal", 0x2E}, {"BracketLeft", 0x2F}, {"BracketRight", 0x30}, {"Backslash", 0x31},
    {"Semicolon", 0x33}, {"Quote", 0x34}, {"Backquote", 0x35}, {"Comma", 0x36}, {"Period", 0x37},
    {"Slash", 0x38}, {"CapsLock", 0x39}, {"PrintScreen", 0x46}, {"ScrollLock", 0x47}, {"Pause", 0x48},
    {"Insert", 0x49}, {"Home", 0x4A}, {"PageUp", 0x4B}, {"Delete", 0x4C}, {"End", 0x4D},
    {"PageDown", 0x4E}, {"ArrowRight", 0x4F}, {"ArrowLeft", 0x50}, {"ArrowDown", 0x51}, {"ArrowUp", 0x52},
    {"NumLock", 0x53}, {"NumpadDivide", 0x54}, {"NumpadMultiply", 0x55}, {"NumpadSubtract", 0x56},
    {"NumpadAdd", 0x57}, {"NumpadEnter", 0x58}, {"NumpadDecimal", 0x63}, {"IntlBackslash", 0x64},
    {"ContextMenu", 0x65}, {"ControlLeft", 0xE0}, {"ShiftLeft", 0xE1}, {"AltLeft", 0xE2},
    {"MetaLeft", 0xE3}, {"ControlRight", 0xE4}, {"ShiftRight", 0xE5}, {"AltRight", 0xE6},
    {"MetaRight", 0xE7},
};

// The number after `prefix` in `code` ("F11" -> 11), or -1.
int numberAfter(const char* code, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (std::strncmp(code, prefix, n) || !code[n]) return -1;
    char* end;
    long v = std::strtol(code + n, &end, 10);
    return *end || v < 0 || v > 99 ? -1 : int(v);
}

// Whether the left Alt key is down: the right one is AltGr on most layouts
// and types characters, so only the left one gives the BIOS's Alt words.
bool leftAlt;

// The one character `key` names, as a code point, or 0 ("ArrowUp", "Dead").
char32_t singleCharacter(const char* key) {
    const auto* s = reinterpret_cast<const unsigned char*>(key);
    int len = s[0] < 0x80 ? 1 : (s[0] >> 5) == 6 ? 2 : (s[0] >> 4) == 14 ? 3 : (s[0] >> 3) == 30 ? 4 : 0;
    if (!len || std::strlen(key) != size_t(len)) return 0;
    char32_t u = len == 1 ? s[0] : s[0] & (0x7F >> len);
    for (int k = 1; k < len; k++) {
        if ((s[k] & 0xC0) != 0x80) return 0;
        u = u << 6 | (s[k] & 0x3F);
    }
    return u;
}

}  // namespace

int webUsageForCode(const char* code) {
    if (!std::strncmp(code, "Key", 3) && code[3] >= 'A' && code[3] <= 'Z' && !code[4]) return 0x04 + code[3] - 'A';
    if (int d = numberAfter(code, "Digit"); d >= 0 && d <= 9) return d ? 0x1D + d : 0x27;
    if (int f = numberAfter(code, "F"); f >= 1 && f <= 12) return 0x39 + f;
    if (int d = numberAfter(code, "Numpad"); d >= 0 && d <= 9) return d ? 0x58 + d : 0x62;
    for (const NamedKey& k : kNamed)
        if (!std::strcmp(k.code, code)) return k.usage;
    return 0;
}

int webKeyEvent(const WebKeyEvent& e) {
    if (!std::strcmp(e.code, "AltLeft")) leftAlt = e.down;
    const WindowKey* key = windowKeyFor(SDL_Scancode(webUsageForCode(e.code)));
    if (!key) return -1;
    if (!e.down) {
        pcKeyUp(key->code, key->extended);
        return 0;
    }
    int mods = (e.shift ? WINDOW_MOD_SHIFT : 0) | (e.ctrl ? WINDOW_MOD_CTRL : 0) |
               (e.alt && leftAlt ? WINDOW_MOD_ALT : 0);
    // Ctrl+Pause is Break, and so is Ctrl+Scroll Lock as on the first PC
    // keyboards; Pause alone does nothing here.
    const bool pause = !std::strcmp(e.code, "Pause");
    if ((pause || !std::strcmp(e.code, "ScrollLock")) && (mods & WINDOW_MOD_CTRL)) {
        pcKeyDown(key->code, key->extended, 0);
        pcCtrlBreak();
        return 1;
    }
    if (pause) return 0;
    const char32_t ch = singleCharacter(e.key);
    // A keypad key types its digit when the page says so: the browser knows
    // the host's Num Lock, the page does not.
    if (key->kind == WINDOW_KEY_PAD && !(mods & (WINDOW_MOD_CTRL | WINDOW_MOD_ALT))) {
        pcKeyDown(key->code, key->extended, ch ? key->shift : key->normal);
        return 0;
    }
    if (windowKeyIsTyped(*key, mods)) {
        // The layout's character in code page 437; one CP437 lacks (or a dead
        // key) still gives its make code to the raw tap.
        const int cp = ch ? windowCp437(ch) : -1;
        pcKeyDown(key->code, key->extended, cp < 0 ? 0 : uint16_t(key->code << 8 | cp));
        return 0;
    }
    const char letter = ch >= 'a' && ch <= 'z' ? char(ch) : ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : 0;
    pcKeyDown(key->code, key->extended, windowKeyWord(*key, mods, letter));
    return 0;
}
