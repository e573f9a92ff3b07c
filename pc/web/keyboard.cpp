// SPDX-License-Identifier: MIT
#include "pc/web/keyboard.h"

#include <cstring>

#include "pc/cp437.h"
#include "pc/host.h"

namespace {

// Whether the left Alt key is down: the right one is AltGr on most layouts
// and types characters, so only the left one gives the BIOS's Alt words.
bool leftAlt;

// The one character `key` names, or 0 for a key's name ("ArrowUp", "Dead").
char32_t singleCharacter(const char* key) {
    const size_t n = std::strlen(key);
    char32_t u;
    return n && pcUtf8Decode(key, n, &u) == int(n) ? u : 0;
}

}  // namespace

const PcKey* webKeyForCode(const char* code) {
    for (int k = 0; k < pcHidKeyCount; k++)
        if (pcHidKeys[k].name && !std::strcmp(pcHidKeys[k].name, code)) return &pcKey(pcHidKeys[k].key);
    return nullptr;
}

int webKeyEvent(const WebKeyEvent& e) {
    const PcKey* key = webKeyForCode(e.code);
    if (!key) return -1;
    if (key == &pcKey(PCK_LALT)) leftAlt = e.down;
    if (!e.down) {
        pcKeyUp(key->code, key->extended);
        return 0;
    }
    const int mods = (e.shift ? PC_MOD_SHIFT : 0) | (e.ctrl ? PC_MOD_CTRL : 0) | (e.alt && leftAlt ? PC_MOD_ALT : 0);
    // Ctrl+Pause is Break, and so is Ctrl+Scroll Lock as on the first PC
    // keyboards; Pause alone does nothing here.
    const bool pause = key == &pcKey(PCK_PAUSE);
    if ((pause || key == &pcKey(PCK_SCROLLLOCK)) && (mods & PC_MOD_CTRL)) {
        pcKeyDown(key->code, key->extended, 0);
        pcCtrlBreak();
        return 1;
    }
    if (pause) return 0;
    const char32_t ch = singleCharacter(e.key);
    // A keypad key types its digit when the browser says so: it knows the
    // host's Num Lock, which the page cannot read.
    if (key->kind == PC_KEY_PAD && !(mods & (PC_MOD_CTRL | PC_MOD_ALT))) {
        pcKeyDown(key->code, key->extended, ch ? key->shift : key->normal);
        return 0;
    }
    if (pcKeyIsTyped(*key, mods)) {
        // The layout's character in code page 437; one that CP437 lacks (or
        // a dead key) still gives its make code to the raw tap.
        const int cp = ch ? pcCp437Char(ch) : -1;
        pcKeyDown(key->code, key->extended, cp < 0 ? 0 : uint16_t(key->code << 8 | cp));
        return 0;
    }
    const char letter = ch >= 'a' && ch <= 'z' ? char(ch) : ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : 0;
    pcKeyDown(key->code, key->extended, pcKeyWord(*key, mods, letter));
    return 0;
}
