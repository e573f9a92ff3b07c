// SPDX-License-Identifier: MIT
// The PC keyboard table as every front end reaches it: a harness key token,
// a terminal key, a host key by HID usage (the window's SDL scancodes, a
// browser's KeyboardEvent.code) each give the same make code, E0h prefix and
// BIOS key word; and the program's key constants are those words.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/keys.h"
#include "pc/headless/headless.h"
#include "pc/keyboard.h"
#include "pc/terminal/keys.h"
#include "tests/support/bioswords.h"

namespace {

constexpr int S = PC_MOD_SHIFT, C = PC_MOD_CTRL, A = PC_MOD_ALT;

struct Case {
    const char* token;  // the harness's name for the press, or null
    int term;           // the terminal's key (TK_* or a character), or 0
    int hid;            // HID usage of the key, or 0
    int mods;           // PC_MOD_* for the terminal and the HID key
    uint8_t code;
    int extended;
    const char* press;  // its BIOS word's name in the shared table
};

const Case kCases[] = {
    {"Enter", TK_ENTER, 0x28, 0, 0x1C, 0, "Enter"},
    {"Esc", TK_ESCAPE, 0x29, 0, 0x01, 0, "Esc"},
    {"Space", ' ', 0x2C, 0, 0x39, 0, "Space"},
    {nullptr, ' ', 0x2C, A, 0x39, 0, "Alt+Space"},
    {"Tab", TK_TAB, 0x2B, 0, 0x0F, 0, "Tab"},
    {nullptr, TK_TAB, 0x2B, S, 0x0F, 0, "Shift+Tab"},
    {"Backspace", TK_BACKSPACE, 0x2A, 0, 0x0E, 0, "Backspace"},
    {"Up", TK_UP, 0x52, 0, 0x48, 1, "Up"},
    {"Down", TK_DOWN, 0x51, 0, 0x50, 1, "Down"},
    {"Left", TK_LEFT, 0x50, 0, 0x4B, 1, "Left"},
    {"Right", TK_RIGHT, 0x4F, 0, 0x4D, 1, "Right"},
    {"Home", TK_HOME, 0x4A, 0, 0x47, 1, "Home"},
    {"End", TK_END, 0x4D, 0, 0x4F, 1, "End"},
    {"PgUp", TK_PGUP, 0x4B, 0, 0x49, 1, "PgUp"},
    {"PgDn", TK_PGDN, 0x4E, 0, 0x51, 1, "PgDn"},
    {"Ins", TK_INSERT, 0x49, 0, 0x52, 1, "Ins"},
    {"Del", TK_DELETE, 0x4C, 0, 0x53, 1, "Del"},
    {"CtrlHome", TK_HOME, 0x4A, C, 0x47, 1, "Ctrl+Home"},
    {"CtrlEnd", TK_END, 0x4D, C, 0x4F, 1, "Ctrl+End"},
    {"CtrlPgUp", TK_PGUP, 0x4B, C, 0x49, 1, "Ctrl+PgUp"},
    {"CtrlPgDn", TK_PGDN, 0x4E, C, 0x51, 1, "Ctrl+PgDn"},
    {"CtrlLeft", TK_LEFT, 0x50, C, 0x4B, 1, "Ctrl+Left"},
    {"CtrlRight", TK_RIGHT, 0x4F, C, 0x4D, 1, "Ctrl+Right"},
    {nullptr, TK_UP, 0x52, A, 0x48, 1, "Alt+Up"},
    {"F1", TK_F1, 0x3A, 0, 0x3B, 0, "F1"},
    {"F10", TK_F1 + 9, 0x43, 0, 0x44, 0, "F10"},
    {nullptr, TK_F1, 0x3A, S, 0x3B, 0, "Shift+F1"},
    {nullptr, TK_F1 + 4, 0x3E, C, 0x3F, 0, "Ctrl+F5"},
    {"F11", TK_F1 + 10, 0x44, 0, 0x57, 0, "F11"},
    {"F12", TK_F12, 0x45, 0, 0x58, 0, "F12"},
    {nullptr, TK_F12, 0x45, A, 0x58, 0, "Alt+F12"},
    {"CtrlC", 'c', 0x06, C, 0x2E, 0, "Ctrl+C"},
    {"CtrlA", 'a', 0x04, C, 0x1E, 0, "Ctrl+A"},
    {"CtrlF", 'f', 0x09, C, 0x21, 0, "Ctrl+F"},
    {"CtrlZ", 'z', 0x1D, C, 0x2C, 0, "Ctrl+Z"},
    {"F3", TK_F1 + 2, 0x3C, 0, 0x3D, 0, "F3"},
    {"a", 'a', 0x04, 0, 0x1E, 0, "a"},
    {"A", 'a', 0x04, S, 0x1E, 0, "A"},
    {nullptr, 'a', 0x04, A, 0x1E, 0, "Alt+A"},
    {"7", '7', 0x24, 0, 0x08, 0, "7"},
    {"!", '1', 0x1E, S, 0x02, 0, "!"},
    {nullptr, '1', 0x1E, A, 0x02, 0, "Alt+1"},
    {nullptr, '2', 0x1F, C, 0x03, 0, "Ctrl+2"},
    {"?", '/', 0x38, S, 0x35, 0, "?"},
    {"\\", '\\', 0x31, 0, 0x2B, 0, "\\"},
    {"|", '\\', 0x31, S, 0x2B, 0, "|"},
    {"*", '8', 0x25, S, 0x09, 0, "*"},  // the top row's, not the keypad's
    {"`", '`', 0x35, 0, 0x29, 0, "`"},
    {nullptr, TK_LSHIFT, 0xE1, 0, 0x2A, 0, "Left Shift"},
    {nullptr, TK_RCTRL, 0xE4, 0, 0x1D, 1, "Right Ctrl"},
    {nullptr, TK_RALT, 0xE6, 0, 0x38, 1, "Right Alt"},
};

int termMods(int mods) {
    return (mods & S ? TM_SHIFT : 0) | (mods & C ? TM_CTRL : 0) | (mods & A ? TM_ALT : 0);
}

TEST(PcKeyboard, EveryFrontEndGivesTheSameCodesAndWords) {
    for (const Case& c : kCases) {
        const std::string what = (c.token ? c.token : "") + std::string(" hid ") + std::to_string(c.hid) +
                                 " mods " + std::to_string(c.mods);
        if (c.token) {
            HeadlessKey k;
            ASSERT_TRUE(headlessKey(c.token, k)) << what;
            EXPECT_EQ(k.kind, HeadlessKey::Press) << what;
            EXPECT_EQ(k.scan, c.code) << what;
            EXPECT_EQ(k.extended, c.extended) << what;
            EXPECT_EQ(k.word, biosWord(c.press)) << what;
        }
        TermPcKey t{};
        EXPECT_EQ(termPcKey(c.term, termMods(c.mods), &t), 1) << what;
        EXPECT_EQ(t.scan, c.code) << what;
        EXPECT_EQ(t.extended, c.extended) << what;
        EXPECT_EQ(t.word, biosWord(c.press)) << what;
        const PcKey* h = pcKeyForHid(unsigned(c.hid));
        ASSERT_NE(h, nullptr) << what;
        EXPECT_EQ(h->code, c.code) << what;
        EXPECT_EQ(h->extended, c.extended) << what;
        EXPECT_EQ(pcKeyWord(*h, c.mods), biosWord(c.press)) << what;
    }
}

TEST(PcKeyboard, ScanCodesForCharacters) {
    auto scan = [](char ch) { return pcKeyForChar(ch) ? pcKeyForChar(ch)->code : 0; };
    EXPECT_EQ(scan('a'), 0x1E);
    EXPECT_EQ(scan('A'), 0x1E);
    EXPECT_EQ(scan('1'), 0x02);
    EXPECT_EQ(scan('!'), 0x02);
    EXPECT_EQ(scan('?'), 0x35);
    EXPECT_EQ(scan('/'), 0x35);
    EXPECT_EQ(scan('"'), 0x28);
    EXPECT_EQ(scan('\t'), 0);  // not a typing key's character
}

TEST(PcKeyboard, RawMakeCodesTranslateToThePlainWord) {
    const struct {
        uint8_t code;
        const char* press;
    } cases[] = {{0x01, "Esc"},      {0x1E, "a"},        {0x1C, "Enter"},   {0x48, "Keypad 8"}, {0x37, "Keypad *"},
                 {0x4A, "Keypad -"}, {0x57, "F11"},      {0x2A, "Left Shift"}};
    for (const auto& c : cases) {
        const PcKey* k = pcKeyForMake(c.code);
        ASSERT_NE(k, nullptr) << int(c.code);
        EXPECT_FALSE(k->extended) << int(c.code);
        EXPECT_EQ(k->normal, biosWord(c.press)) << int(c.code);
    }
    EXPECT_EQ(pcKeyForMake(0x7F), nullptr);
}

TEST(PcKeyboard, HidMapCoversEveryKeyOnce) {
    std::set<int> keys, usages;
    std::set<std::string> names;
    for (int k = 0; k < pcHidKeyCount; k++) {
        const PcHidKey& h = pcHidKeys[k];
        EXPECT_TRUE(usages.insert(h.usage).second) << "usage " << h.usage;
        if (h.name) {
            EXPECT_TRUE(names.insert(h.name).second) << h.name;
        }
        keys.insert(h.key);
    }
    EXPECT_EQ(int(keys.size()), int(PCK_COUNT));  // every PC key has a host key
    // Make codes are unique but for the grey keys, which share them behind E0h.
    std::set<int> codes;
    for (const PcKey& k : pcKeys) EXPECT_TRUE(codes.insert(k.extended << 8 | k.code).second) << int(k.code);
}

TEST(PcKeyboard, ProgramKeyConstantsAreTheBiosWords) {
    // The console gives a key's character, or its scan code times 256 when it has none.
    auto read = [](PcKeyId id, int mods) {
        uint16_t w = pcKeyWord(pcKey(id), mods);
        return w & 0xFF ? w & 0xFF : w & 0xFF00;
    };
    const struct {
        int constant;
        PcKeyId key;
        int mods;
    } cases[] = {
        {KEY_ENTER, PCK_ENTER, 0},         {KEY_ESCAPE, PCK_ESCAPE, 0},     {KEY_SPACE, PCK_SPACE, 0},
        {KEY_UP, PCK_UP, 0},               {KEY_DOWN, PCK_DOWN, 0},         {KEY_PAGE_UP, PCK_PGUP, 0},
        {KEY_PAGE_DOWN, PCK_PGDN, 0},      {KEY_CTRL_HOME, PCK_HOME, C},    {KEY_CTRL_END, PCK_END, C},
        {KEY_CTRL_PAGE_UP, PCK_PGUP, C},   {KEY_CTRL_PAGE_DOWN, PCK_PGDN, C},
    };
    for (const auto& c : cases) EXPECT_EQ(c.constant, read(c.key, c.mods)) << c.constant;
}

}  // namespace
