// SPDX-License-Identifier: MIT
// Key events -> make and break codes, key words and the BIOS flag byte.
#include "pc/window/keyboard.h"

#include <cstring>

#include "pc/cp437.h"
#include "pc/host.h"
#include "pc/keyboard.h"

// SDL's scancodes are USB HID usages, so the shared map of HID usages is the
// window's map of host keys.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_KP_PERIOD == 0x63 && SDL_SCANCODE_NONUSBACKSLASH == 0x64 &&
                  SDL_SCANCODE_LCTRL == 0xE0 && SDL_SCANCODE_RGUI == 0xE7,
              "SDL scancodes are HID usages");

namespace {

// The typing key pressed last, while its text has not come yet.
const PcKey* pending;
// Text that follows a press already given as a word (Alt+A, keypad digits)
// is that same key again, and is dropped.
bool dropText;

int modsOf(SDL_Keymod m) {
    int mods = 0;
    if (m & KMOD_SHIFT) mods |= PC_MOD_SHIFT;
    if (m & KMOD_CTRL) mods |= PC_MOD_CTRL;
    // The right Alt key is AltGr on most layouts and types characters, so
    // only the left one gives the BIOS's Alt words.
    if (m & KMOD_LALT) mods |= PC_MOD_ALT;
    if (pcNumLock()) mods |= PC_MOD_NUMLOCK;
    return mods;
}

char layoutLetter(SDL_Keycode sym) { return sym >= SDLK_a && sym <= SDLK_z ? char(sym) : 0; }

void press(const PcKey& key, uint16_t word) { pcKeyDown(key.code, key.extended, word); }

// Decodes one UTF-8 character; returns its length (1 for a stray byte).
int decodeUtf8(const char* s, char32_t* out) {
    int len = pcUtf8Decode(s, std::strlen(s), out);
    if (len > 0) return len;
    *out = 0xFFFD;
    return 1;
}

// A character that came without a key of its own (an input method, a
// second character of a composition): on the key a US keyboard types it with.
void typeAlone(uint8_t ch) {
    const PcKey* key = ch < 0x80 ? pcKeyForChar(char(ch)) : nullptr;
    const uint8_t code = key ? key->code : 0;
    pcKeyDown(code, 0, uint16_t(code << 8 | ch));
}

}  // namespace

void windowKeyboardStart(SDL_Keymod hostMods) {
    pending = nullptr;
    dropText = false;
    pcSetNumLock(hostMods & KMOD_NUM);
}

void windowKeyboardFlush() {
    if (pending) press(*pending, 0);
    pending = nullptr;
    dropText = false;
}

int windowKeyEvent(const SDL_KeyboardEvent& e) {
    windowKeyboardFlush();
    const PcKey* key = pcKeyForHid(e.keysym.scancode);
    if (!key) return 0;
    const int mods = modsOf(SDL_Keymod(e.keysym.mod));
    // Ctrl+Pause is Break, and so is Ctrl+Scroll Lock as on the first PC
    // keyboards; Pause alone does nothing here.
    const bool pause = key == &pcKey(PCK_PAUSE);
    const bool breakKey = pause || key == &pcKey(PCK_SCROLLLOCK);
    if (pause && !(mods & PC_MOD_CTRL)) return 0;
    if (e.type == SDL_KEYUP) {
        pcKeyUp(key->code, key->extended);
        return 0;
    }
    if (breakKey && (mods & PC_MOD_CTRL)) {
        press(*key, 0);
        pcCtrlBreak();
        return 1;
    }
    if (key == &pcKey(PCK_NUMLOCK) && !e.repeat) pcSetNumLock(!pcNumLock());
    if (pcKeyIsTyped(*key, mods)) {
        pending = key;
        return 0;
    }
    press(*key, pcKeyWord(*key, mods, layoutLetter(e.keysym.sym)));
    dropText = true;
    return 0;
}

void windowTextEvent(const SDL_TextInputEvent& e) {
    if (dropText) return;
    for (const char* s = e.text; *s;) {
        char32_t u;
        s += decodeUtf8(s, &u);
        int ch = pcCp437Char(u);
        if (ch < 0) continue;
        if (pending) {
            press(*pending, uint16_t(pending->code << 8 | ch));
            pending = nullptr;
        } else {
            typeAlone(uint8_t(ch));
        }
    }
    // A character CP437 lacks leaves its key to the flush: make code only.
}
