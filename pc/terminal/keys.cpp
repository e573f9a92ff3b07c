// SPDX-License-Identifier: MIT
// The PC side of a key: make code and BIOS key word, as a US keyboard gives
// them with the BIOS's extended keys reported as 0 and then the scan code.
#include "pc/terminal/keys.h"

#include "pc/cp437.h"
#include "pc/keyboard.h"

namespace {

// The terminal's named keys on the PC keyboard.
struct NamedKey {
    int key;
    PcKeyId pc;
};
const NamedKey kNamed[] = {
    {TK_ESCAPE, PCK_ESCAPE}, {TK_ENTER, PCK_ENTER},   {TK_TAB, PCK_TAB},       {TK_BACKSPACE, PCK_BACKSPACE},
    {TK_UP, PCK_UP},         {TK_DOWN, PCK_DOWN},     {TK_LEFT, PCK_LEFT},     {TK_RIGHT, PCK_RIGHT},
    {TK_HOME, PCK_HOME},     {TK_END, PCK_END},       {TK_PGUP, PCK_PGUP},     {TK_PGDN, PCK_PGDN},
    {TK_INSERT, PCK_INSERT}, {TK_DELETE, PCK_DELETE}, {TK_LSHIFT, PCK_LSHIFT}, {TK_RSHIFT, PCK_RSHIFT},
    {TK_LCTRL, PCK_LCTRL},   {TK_RCTRL, PCK_RCTRL},   {TK_LALT, PCK_LALT},     {TK_RALT, PCK_RALT},
};

// The BIOS's modifiers for the terminal's.
int pcMods(int mods) {
    return (mods & TM_SHIFT ? PC_MOD_SHIFT : 0) | (mods & TM_CTRL ? PC_MOD_CTRL : 0) |
           (mods & TM_ALT ? PC_MOD_ALT : 0);
}

int give(const PcKey& key, int mods, TermPcKey* out) {
    *out = {key.code, key.extended, pcKeyWord(key, mods)};
    return 1;
}

int characterKey(int ch, int mods, TermPcKey* out) {
    if (const PcKey* key = ch >= 0x20 && ch < 0x7F ? pcKeyForChar(char(ch)) : nullptr) {
        // A shifted character is the key with Shift, whatever the terminal says.
        if ((key->shift & 0xFF) == ch && (key->normal & 0xFF) != ch) mods |= PC_MOD_SHIFT;
        give(*key, mods, out);
        return out->word != 0;
    }
    // Other characters (from a paste or a foreign layout) reach the program
    // as their code-page byte with no scan code, as Alt+keypad entry gives.
    int b = pcCp437Char(char32_t(ch));
    if (b < 0x80) return 0;
    *out = {0, 0, uint16_t(b)};
    return 1;
}

}  // namespace

int termPcKey(int key, int mods, TermPcKey* out) {
    if (key >= TK_F1 && key <= TK_F12) return give(pcKey(PcKeyId(PCK_F1 + key - TK_F1)), pcMods(mods), out);
    for (const NamedKey& k : kNamed)
        if (k.key == key) return give(pcKey(k.pc), pcMods(mods), out);
    if (key > 0 && key < TK_ESCAPE) return characterKey(key, pcMods(mods), out);
    return 0;
}
