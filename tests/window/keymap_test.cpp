// SPDX-License-Identifier: MIT
// The window's keyboard: SDL keys to set-1 codes and BIOS key words, and the
// event sequences (press, text, release) that make them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/cp437.h"
#include "pc/keyboard.h"
#include "pc/host.h"
#include "pc/window/keyboard.h"
#include "tests/support/bioswords.h"

namespace {

constexpr int S = PC_MOD_SHIFT, C = PC_MOD_CTRL, A = PC_MOD_ALT, N = PC_MOD_NUMLOCK;

struct WordCase {
    SDL_Scancode key;
    int mods;
    char letter;  // what the layout puts on the key, for Ctrl and Alt
    uint8_t code;
    int extended;
    const char* press;  // its BIOS word's name in the shared table
};

const WordCase kWords[] = {
    // Letters, shifted, Ctrl and Alt.
    {SDL_SCANCODE_A, 0, 'a', 0x1E, 0, "a"},
    {SDL_SCANCODE_A, S, 'a', 0x1E, 0, "A"},
    {SDL_SCANCODE_A, C, 'a', 0x1E, 0, "Ctrl+A"},
    {SDL_SCANCODE_A, A, 'a', 0x1E, 0, "Alt+A"},
    {SDL_SCANCODE_Z, C | S, 'z', 0x2C, 0, "Ctrl+Shift+Z"},
    {SDL_SCANCODE_C, C, 'c', 0x2E, 0, "Ctrl+C"},
    // Ctrl and Alt letters follow the layout: its A on the Q key, its C on the I key.
    {SDL_SCANCODE_Q, C, 'a', 0x10, 0, "Ctrl+A"},
    {SDL_SCANCODE_I, C, 'c', 0x17, 0, "Ctrl+C"},
    {SDL_SCANCODE_Q, A, 'a', 0x10, 0, "Alt+A"},
    // Digits and punctuation with the BIOS's few Ctrl words.
    {SDL_SCANCODE_1, 0, 0, 0x02, 0, "1"},
    {SDL_SCANCODE_2, S, 0, 0x03, 0, "@"},
    {SDL_SCANCODE_2, C, 0, 0x03, 0, "Ctrl+2"},
    {SDL_SCANCODE_6, C, 0, 0x07, 0, "Ctrl+6"},
    {SDL_SCANCODE_1, A, 0, 0x02, 0, "Alt+1"},
    {SDL_SCANCODE_0, A, 0, 0x0B, 0, "Alt+0"},
    {SDL_SCANCODE_MINUS, C, 0, 0x0C, 0, "Ctrl+-"},
    {SDL_SCANCODE_LEFTBRACKET, C, 0, 0x1A, 0, "Ctrl+["},
    {SDL_SCANCODE_SEMICOLON, C, 0, 0x27, 0, "Ctrl+;"},
    {SDL_SCANCODE_SPACE, 0, 0, 0x39, 0, "Space"},
    // The keys the menus and the pager use.
    {SDL_SCANCODE_RETURN, 0, 0, 0x1C, 0, "Enter"},
    {SDL_SCANCODE_RETURN, C, 0, 0x1C, 0, "Ctrl+Enter"},
    {SDL_SCANCODE_ESCAPE, 0, 0, 0x01, 0, "Esc"},
    {SDL_SCANCODE_TAB, 0, 0, 0x0F, 0, "Tab"},
    {SDL_SCANCODE_TAB, S, 0, 0x0F, 0, "Shift+Tab"},
    {SDL_SCANCODE_BACKSPACE, 0, 0, 0x0E, 0, "Backspace"},
    {SDL_SCANCODE_BACKSPACE, C, 0, 0x0E, 0, "Ctrl+Backspace"},
    {SDL_SCANCODE_UP, 0, 0, 0x48, 1, "Up"},
    {SDL_SCANCODE_UP, S, 0, 0x48, 1, "Shift+Up"},
    {SDL_SCANCODE_DOWN, 0, 0, 0x50, 1, "Down"},
    {SDL_SCANCODE_LEFT, 0, 0, 0x4B, 1, "Left"},
    {SDL_SCANCODE_RIGHT, 0, 0, 0x4D, 1, "Right"},
    {SDL_SCANCODE_HOME, 0, 0, 0x47, 1, "Home"},
    {SDL_SCANCODE_END, 0, 0, 0x4F, 1, "End"},
    {SDL_SCANCODE_PAGEUP, 0, 0, 0x49, 1, "PgUp"},
    {SDL_SCANCODE_PAGEDOWN, 0, 0, 0x51, 1, "PgDn"},
    {SDL_SCANCODE_INSERT, 0, 0, 0x52, 1, "Ins"},
    {SDL_SCANCODE_DELETE, 0, 0, 0x53, 1, "Del"},
    {SDL_SCANCODE_HOME, C, 0, 0x47, 1, "Ctrl+Home"},
    {SDL_SCANCODE_END, C, 0, 0x4F, 1, "Ctrl+End"},
    {SDL_SCANCODE_PAGEUP, C, 0, 0x49, 1, "Ctrl+PgUp"},
    {SDL_SCANCODE_PAGEDOWN, C, 0, 0x51, 1, "Ctrl+PgDn"},
    {SDL_SCANCODE_LEFT, C, 0, 0x4B, 1, "Ctrl+Left"},
    {SDL_SCANCODE_RIGHT, C, 0, 0x4D, 1, "Ctrl+Right"},
    // Function keys in all four shift states.
    {SDL_SCANCODE_F1, 0, 0, 0x3B, 0, "F1"},
    {SDL_SCANCODE_F10, 0, 0, 0x44, 0, "F10"},
    {SDL_SCANCODE_F1, S, 0, 0x3B, 0, "Shift+F1"},
    {SDL_SCANCODE_F10, C, 0, 0x44, 0, "Ctrl+F10"},
    {SDL_SCANCODE_F5, A, 0, 0x3F, 0, "Alt+F5"},
    {SDL_SCANCODE_F11, 0, 0, 0x57, 0, "F11"},
    {SDL_SCANCODE_F12, 0, 0, 0x58, 0, "F12"},
    {SDL_SCANCODE_F11, S, 0, 0x57, 0, "Shift+F11"},
    {SDL_SCANCODE_F12, A, 0, 0x58, 0, "Alt+F12"},
    // The keypad: cursor keys, or digits with Num Lock, Shift inverting it.
    {SDL_SCANCODE_KP_8, 0, 0, 0x48, 0, "Keypad 8"},
    {SDL_SCANCODE_KP_8, N, 0, 0x48, 0, "NumLock Keypad 8"},
    {SDL_SCANCODE_KP_8, N | S, 0, 0x48, 0, "NumLock Shift+Keypad 8"},
    {SDL_SCANCODE_KP_9, C, 0, 0x49, 0, "Ctrl+Keypad 9"},
    {SDL_SCANCODE_KP_PERIOD, N, 0, 0x53, 0, "NumLock Keypad ."},
    {SDL_SCANCODE_KP_ENTER, 0, 0, 0x1C, 1, "Keypad Enter"},
    {SDL_SCANCODE_KP_DIVIDE, 0, 0, 0x35, 1, "Keypad /"},
    {SDL_SCANCODE_KP_MINUS, N, 0, 0x4A, 0, "NumLock Keypad -"},
    // Modifiers reach only the raw tap.
    {SDL_SCANCODE_RCTRL, C, 0, 0x1D, 1, "Right Ctrl"},
    {SDL_SCANCODE_LSHIFT, S, 0, 0x2A, 0, "Left Shift"},
};

TEST(KeyMap, KeysGiveTheirScanCodesAndBiosWords) {
    for (const WordCase& c : kWords) {
        const PcKey* key = pcKeyForHid(c.key);
        ASSERT_NE(key, nullptr) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(key->code, c.code) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(key->extended, c.extended) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(pcKeyWord(*key, c.mods, c.letter), biosWord(c.press))
            << SDL_GetScancodeName(c.key) << " mods " << c.mods;
    }
    EXPECT_EQ(pcKeyForHid(SDL_SCANCODE_AUDIOPLAY), nullptr);  // not on a PC keyboard
}

TEST(KeyMap, TypedCharactersInCp437) {
    const struct {
        char32_t u;
        int byte;
    } cases[] = {{U'A', 0x41},   {U' ', 0x20},   {U'~', 0x7E},    {U'é', 0x82}, {U'ñ', 0xA4},
                 {U'£', 0x9C},   {U'ß', 0xE1},   {U'░', 0xB0},    {U'·', 0xFA}, {U'\u00A0', 0xFF},
                 {U'€', -1},     {U'☺', -1},     {U'⌂', -1},      {U'\t', -1}};
    for (const auto& c : cases) EXPECT_EQ(pcCp437Char(c.u), c.byte) << std::hex << unsigned(c.u);
}

// ---- event sequences through the machine

std::vector<uint8_t> tapped;
int swallowed;  // a code the tap keeps from the BIOS, or -1

int tap(uint8_t code) {
    tapped.push_back(code);
    return code == swallowed;
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        tapped.clear();
        swallowed = -1;
        pcSetScanTap(tap);
        windowKeyboardStart(KMOD_NONE);
    }

    static SDL_KeyboardEvent key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
        SDL_KeyboardEvent e{};
        e.type = type;
        e.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.keysym.scancode = sc;
        e.keysym.sym = sym;
        e.keysym.mod = mod;
        return e;
    }
    static int down(SDL_Scancode sc, SDL_Keycode sym = 0, Uint16 mod = KMOD_NONE) {
        return windowKeyEvent(key(SDL_KEYDOWN, sc, sym, mod));
    }
    static void up(SDL_Scancode sc, SDL_Keycode sym = 0, Uint16 mod = KMOD_NONE) {
        windowKeyEvent(key(SDL_KEYUP, sc, sym, mod));
    }
    static void text(const char* utf8) {
        SDL_TextInputEvent e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text, utf8, sizeof e.text - 1);
        windowTextEvent(e);
    }
    static std::vector<uint16_t> queued() {
        std::vector<uint16_t> words;
        while (pcKeysQueued()) words.push_back(pcReadKey());
        return words;
    }
};

using Words = std::vector<uint16_t>;
using Codes = std::vector<uint8_t>;

TEST_F(Keyboard, TypingKeyTakesItsCharacterFromTextInput) {
    down(SDL_SCANCODE_A, SDLK_a);
    text("a");
    up(SDL_SCANCODE_A, SDLK_a);
    windowKeyboardFlush();
    EXPECT_EQ(queued(), Words{0x1E61});
    EXPECT_EQ(tapped, (Codes{0x1E, 0x9E}));

    // The layout's character on the physical key: its A on the Q key, an é.
    down(SDL_SCANCODE_Q, SDLK_a);
    text("a");
    down(SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT);
    text("é");
    windowKeyboardFlush();
    EXPECT_EQ(queued(), (Words{0x1061, 0x0382}));
}

TEST_F(Keyboard, TypingKeyWithoutCharacterGivesOnlyItsMakeCode) {
    down(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE);  // a dead key: no text yet
    windowKeyboardFlush();
    down(SDL_SCANCODE_E, SDLK_e);
    text("€");  // not in CP437
    windowKeyboardFlush();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(tapped, (Codes{0x28, 0x12}));
}

TEST_F(Keyboard, WordsGivenByTheTableDropTheirEchoedText) {
    down(SDL_SCANCODE_A, SDLK_a, KMOD_LALT);
    text("a");
    down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
    windowKeyboardFlush();
    EXPECT_EQ(queued(), (Words{0x1E00, PC_KEY_CTRL_C}));
    // AltGr types: the right Alt key does not give Alt words.
    down(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT);
    text("@");
    windowKeyboardFlush();
    EXPECT_EQ(queued(), Words{0x1040});
}

TEST_F(Keyboard, NumLockPicksTheKeypadWord) {
    windowKeyboardStart(KMOD_NUM);
    down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM);
    text("8");
    down(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR);
    up(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR);
    down(SDL_SCANCODE_KP_8, SDLK_KP_8);
    windowKeyboardFlush();
    EXPECT_EQ(queued(), (Words{0x4838, 0x4800}));
    EXPECT_EQ(pcBiosKbdFlags & 0x20, 0);
}

TEST_F(Keyboard, GreyKeysCarryE0AndTheTapCanSwallowThem) {
    down(SDL_SCANCODE_UP, SDLK_UP);
    up(SDL_SCANCODE_UP, SDLK_UP);
    swallowed = 0x50;
    down(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_EQ(queued(), Words{0x4800});
    EXPECT_EQ(tapped, (Codes{0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x50}));
}

TEST_F(Keyboard, TextWithoutAKeyIsTypedOnItsUsKey) {
    text("xñ");
    EXPECT_EQ(queued(), (Words{0x2D78, 0x00A4}));
}

TEST_F(Keyboard, CtrlBreakAndCtrlCEndTheProgramAtTheKeyCheck) {
    EXPECT_EQ(down(SDL_SCANCODE_PAUSE, SDLK_PAUSE), 0);  // Pause alone: nothing
    EXPECT_TRUE(tapped.empty());
    EXPECT_EXIT(
        {
            down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL);
            pcKeyWaiting();
        },
        ::testing::ExitedWithCode(130), "");
    EXPECT_EXIT(
        {
            down(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL);
            pcKeyWaiting();
        },
        ::testing::ExitedWithCode(130), "");
    EXPECT_EQ(down(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_LCTRL), 1);
}

}  // namespace
