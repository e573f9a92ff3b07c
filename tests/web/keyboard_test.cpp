// SPDX-License-Identifier: MIT
// The page's key events -> make and break codes and BIOS key words, through
// the PC keyboard table and HID map the window uses.
#include "pc/web/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/host.h"
#include "tests/support/bioswords.h"

namespace {

std::vector<uint8_t> tapped;
int record(uint8_t code) {
    tapped.push_back(code);
    return 0;
}

struct Typed {
    std::vector<uint8_t> codes;  // make (or break) codes the tap saw
    std::vector<uint16_t> words;
};

Typed feed(const WebKeyEvent& e, int* result = nullptr) {
    pcReset();
    tapped.clear();
    pcSetScanTap(record);
    const int r = webKeyEvent(e);
    if (result) *result = r;
    Typed t{tapped, {}};
    while (pcKeysQueued()) t.words.push_back(pcReadKey());
    return t;
}

WebKeyEvent press(const char* code, const char* key, bool shift = false, bool ctrl = false, bool alt = false) {
    return {code, key, true, shift, ctrl, alt};
}

TEST(WebKeyboard, CodeNamesAreTheHidMapsNames) {
    const struct {
        const char* code;
        PcKeyId key;
    } cases[] = {
        {"KeyA", PCK_A}, {"Digit0", PCK_0}, {"F12", PCK_F12}, {"Numpad0", PCK_KP0}, {"Backslash", PCK_BACKSLASH},
        {"IntlBackslash", PCK_102ND}, {"AltRight", PCK_RALT}, {"NumpadEnter", PCK_KP_ENTER},
    };
    for (const auto& c : cases) EXPECT_EQ(webKeyForCode(c.code), &pcKey(c.key)) << c.code;
    for (const char* unknown : {"", "Key", "keya", "F13", "Lang1", "MediaPlayPause"})
        EXPECT_EQ(webKeyForCode(unknown), nullptr) << unknown;
}

TEST(WebKeyboard, PressesGiveTheWindowsWords) {
    const struct {
        WebKeyEvent event;
        std::vector<uint8_t> codes;
        std::vector<uint16_t> words;
    } cases[] = {
        {press("KeyA", "a"), {0x1E}, {biosWord("a")}},
        {press("KeyA", "A", true), {0x1E}, {biosWord("A")}},
        // The layout's character on the physical key: Q types 'a' in AZERTY...
        {press("KeyQ", "a"), {0x10}, {0x1061}},
        // ...and Ctrl follows the layout's letter, so Ctrl+C is 2E03h anywhere.
        {press("KeyQ", "a", false, true), {0x10}, {biosWord("Ctrl+A")}},
        {press("KeyC", "c", false, true), {0x2E}, {biosWord("Ctrl+C")}},
        {press("Digit2", "\xC3\xA9"), {0x03}, {0x0382}},  // e acute, 82h in code page 437
        {press("BracketLeft", "Dead"), {0x1A}, {}},       // a dead key: the make code alone
        {press("KeyE", "\xE2\x82\xAC"), {0x12}, {}},      // the euro sign: not in code page 437
        {press("ArrowUp", "ArrowUp"), {0xE0, 0x48}, {biosWord("Up")}},
        {press("PageDown", "PageDown", false, true), {0xE0, 0x51}, {biosWord("Ctrl+PgDn")}},
        {press("Numpad8", "8"), {0x48}, {biosWord("NumLock Keypad 8")}},
        {press("Numpad8", "ArrowUp"), {0x48}, {biosWord("Keypad 8")}},
        {press("Enter", "Enter"), {0x1C}, {biosWord("Enter")}},
        {press("NumpadEnter", "Enter"), {0xE0, 0x1C}, {biosWord("Keypad Enter")}},
        {press("Escape", "Escape"), {0x01}, {biosWord("Esc")}},
        {press("F1", "F1"), {0x3B}, {biosWord("F1")}},
        {press("F1", "F1", true), {0x3B}, {biosWord("Shift+F1")}},
        {press("ShiftLeft", "Shift", true), {0x2A}, {}},
        {press("Space", " "), {0x39}, {biosWord("Space")}},
    };
    for (const auto& c : cases) {
        const Typed t = feed(c.event);
        EXPECT_EQ(t.codes, c.codes) << c.event.code << " " << c.event.key;
        EXPECT_EQ(t.words, c.words) << c.event.code << " " << c.event.key;
    }
}

TEST(WebKeyboard, OnlyTheLeftAltGivesAltWords) {
    webKeyEvent({"AltRight", "AltGraph", true, false, false, true});
    EXPECT_EQ(feed(press("KeyQ", "@", false, false, true)).words, std::vector<uint16_t>{0x1040});
    webKeyEvent({"AltLeft", "Alt", true, false, false, true});
    EXPECT_EQ(feed(press("KeyX", "x", false, false, true)).words, std::vector<uint16_t>{biosWord("Alt+X")});
    webKeyEvent({"AltLeft", "Alt", false, false, false, false});
    EXPECT_EQ(feed(press("KeyX", "x", false, false, true)).words, std::vector<uint16_t>{biosWord("x")});
}

TEST(WebKeyboard, ReleasesGiveBreakCodesOnly) {
    const Typed up = feed({"ArrowLeft", "ArrowLeft", false, false, false, false});
    EXPECT_EQ(up.codes, (std::vector<uint8_t>{0xE0, 0xCB}));
    EXPECT_TRUE(up.words.empty());
}

TEST(WebKeyboard, CtrlPauseIsBreakAndUnknownKeysAreTheBrowsers) {
    int result = 0;
    EXPECT_EQ(feed(press("Pause", "Cancel", false, true), &result).codes, (std::vector<uint8_t>{0xE0, 0x46}));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(feed(press("Pause", "Pause"), &result).codes.empty());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(feed(press("Lang1", "HangulMode"), &result).codes.empty());
    EXPECT_EQ(result, -1);
}

}  // namespace
