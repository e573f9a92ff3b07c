// SPDX-License-Identifier: MIT
// The keyboard trap on the machine's raw scan codes: held keys recorded,
// everything else passed on, Ctrl-C and Ctrl-Break ignored, Num Lock put back.
#include <gtest/gtest.h>

#include <set>

#include "pc/host.h"
#include "pc/keyboard.h"
#include "vgl/vgl.h"

namespace {

class Trap : public ::testing::Test {
protected:
    void SetUp() override { pcReset(); }
    void TearDown() override { vglReleaseKeys(); }
};

uint8_t status(int i) { return vglKeyStatus[i]; }

TEST_F(Trap, EachArrowIsHeldFromPressThroughRepeatsToRelease) {
    const uint8_t make[4] = {0x48, 0x50, 0x4B, 0x4D};  // Up, Down, Left, Right
    vglTrapKeys();
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        pcRawScan(make[i]);
        EXPECT_EQ(status(i), 1);
        pcRawScan(make[i]);  // the automatic repeat
        pcRawScan(make[i]);
        EXPECT_EQ(status(i), 1);
        for (int j = 0; j < 4; j++) {
            if (j == i) continue;
            EXPECT_EQ(status(j), 0) << j;
        }
        pcRawScan(uint8_t(make[i] | 0x80));
        EXPECT_EQ(status(i), 0);
    }
    EXPECT_EQ(pcKeysQueued(), 0);  // no trapped code reached the BIOS
}

TEST_F(Trap, OtherCodesAndTheGreyKeyPrefixGoOn) {
    vglTrapKeys();
    pcRawScan(0x1E);  // a
    pcRawScan(0x9E);
    pcKeyDown(0x4D, 1, 0x4D00);  // grey Right: E0h, then the trapped code
    EXPECT_EQ(status(3), 1);
    pcKeyUp(0x4D, 1);
    EXPECT_EQ(status(3), 0);
    pcRawScan(0x01);  // Escape
    ASSERT_EQ(pcKeysQueued(), 2);
    EXPECT_EQ(pcReadKey(), 0x1E61);
    EXPECT_EQ(pcReadKey(), 0x011B);
    for (int i = 0; i < 4; i++) EXPECT_EQ(status(i), 0);
}

TEST_F(Trap, TableIsReadAtEveryCode) {
    vglTrapKeys();
    const KEYMAP up = Keys[0];
    Keys[0] = {0x39, 0xB9};  // Space instead of Up
    pcRawScan(0x39);
    EXPECT_EQ(status(0), 1);
    pcRawScan(0x48);
    Keys[0] = up;
    EXPECT_EQ(pcKeysQueued(), 1);  // Up went on as a cursor key
    EXPECT_EQ(pcReadKey(), 0x4800);
}

// Ctrl-C and Ctrl-Break under the trap do nothing, then or after the
// release; once released, they end the program again.
TEST_F(Trap, BreakKeysDoNothingWhileInstalledNorAfter) {
    vglTrapKeys();
    pcKeyDown(0x2E, 0, PC_KEY_CTRL_C);
    EXPECT_EQ(pcKeyWaiting(), 0);  // still running, and nothing left queued
    pcCtrlBreak();
    pcKeyDown(0x2E, 0, PC_KEY_CTRL_C);
    pcKeyDown(0x1E, 0, 0x1E61);
    EXPECT_EQ(pcKeyWaiting(), 1);
    EXPECT_EQ(pcReadKey(), 0x1E61);
    pcKeyDown(0x2E, 0, PC_KEY_CTRL_C);  // typed under the trap, never checked there
    EXPECT_EQ(pcKeysQueued(), 1);
    vglReleaseKeys();
    EXPECT_EQ(pcKeyWaiting(), 0);  // the program goes on
    pcKeyDown(0x2E, 0, PC_KEY_CTRL_C);
    EXPECT_EXIT(pcKeyWaiting(), ::testing::ExitedWithCode(130), "");
}

TEST_F(Trap, NumLockIsOffWhileInstalledAndPutBackAfter) {
    struct Case {
        uint8_t before, during, after;
    } cases[] = {
        {0x23, 0x03, 0x23},  // on: turned off, then on again
        {0x03, 0x03, 0x03},  // off: stays off
    };
    for (const Case& c : cases) {
        pcBiosKbdFlags = c.before;
        vglTrapKeys();
        EXPECT_EQ(pcBiosKbdFlags, c.during);
        vglReleaseKeys();
        EXPECT_EQ(pcBiosKbdFlags, c.after);
    }
}

TEST_F(Trap, InstallClearsTheStatesAndReleaseKeepsThem) {
    vglKeyStatus[2] = 1;
    vglTrapKeys();
    EXPECT_EQ(status(2), 0);
    pcRawScan(0x48);
    vglReleaseKeys();
    EXPECT_EQ(status(0), 1);  // held as the trap went
    pcRawScan(0xC8);
    EXPECT_EQ(status(0), 1);  // the release now goes to the BIOS
    pcRawScan(0x48);
    EXPECT_EQ(pcReadKey(), 0x4800);
}

// Each named key word is what the keyboard table gives for its key, and
// every key of the table that types no character has its plain word named.
TEST(NamedKeys, AreTheWordsOfTheKeyboardTable) {
    struct Named {
        uint16_t word;
        PcKeyId key;
        int mods;
    } named[] = {
        {VGL_KEY_ESCAPE, PCK_ESCAPE, 0}, {VGL_KEY_BACKSPACE, PCK_BACKSPACE, 0}, {VGL_KEY_TAB, PCK_TAB, 0},
        {VGL_KEY_SHIFT_TAB, PCK_TAB, PC_MOD_SHIFT}, {VGL_KEY_ENTER, PCK_ENTER, 0},
        {VGL_KEY_ENTER, PCK_KP_ENTER, 0}, {VGL_KEY_SPACE, PCK_SPACE, 0},
        {VGL_KEY_F1, PCK_F1, 0}, {VGL_KEY_F2, PCK_F2, 0}, {VGL_KEY_F3, PCK_F3, 0}, {VGL_KEY_F4, PCK_F4, 0},
        {VGL_KEY_F5, PCK_F5, 0}, {VGL_KEY_F6, PCK_F6, 0}, {VGL_KEY_F7, PCK_F7, 0}, {VGL_KEY_F8, PCK_F8, 0},
        {VGL_KEY_F9, PCK_F9, 0}, {VGL_KEY_F10, PCK_F10, 0}, {VGL_KEY_F11, PCK_F11, 0}, {VGL_KEY_F12, PCK_F12, 0},
        {VGL_KEY_HOME, PCK_HOME, 0}, {VGL_KEY_UP, PCK_UP, 0}, {VGL_KEY_PGUP, PCK_PGUP, 0},
        {VGL_KEY_LEFT, PCK_LEFT, 0}, {VGL_KEY_CENTRE, PCK_KP5, 0}, {VGL_KEY_RIGHT, PCK_RIGHT, 0},
        {VGL_KEY_END, PCK_END, 0}, {VGL_KEY_DOWN, PCK_DOWN, 0}, {VGL_KEY_PGDN, PCK_PGDN, 0},
        {VGL_KEY_INSERT, PCK_INSERT, 0}, {VGL_KEY_DELETE, PCK_DELETE, 0},
        {VGL_KEY_UP, PCK_KP8, 0}, {VGL_KEY_DELETE, PCK_KP_PERIOD, 0},
        {VGL_KEY_CTRL_LEFT, PCK_LEFT, PC_MOD_CTRL}, {VGL_KEY_CTRL_RIGHT, PCK_RIGHT, PC_MOD_CTRL},
        {VGL_KEY_CTRL_END, PCK_END, PC_MOD_CTRL}, {VGL_KEY_CTRL_PGDN, PCK_PGDN, PC_MOD_CTRL},
        {VGL_KEY_CTRL_HOME, PCK_HOME, PC_MOD_CTRL}, {VGL_KEY_CTRL_PGUP, PCK_PGUP, PC_MOD_CTRL},
        {VGL_KEY_PAD_MULTIPLY, PCK_KP_MULTIPLY, 0}, {VGL_KEY_PAD_MINUS, PCK_KP_MINUS, 0},
        {VGL_KEY_PAD_PLUS, PCK_KP_PLUS, 0}, {VGL_KEY_PAD_DIVIDE, PCK_KP_DIVIDE, 0},
        {PC_KEY_CTRL_C, PCK_C, PC_MOD_CTRL},
    };
    std::set<uint16_t> words;
    for (const Named& n : named) {
        EXPECT_EQ(n.word, pcKeyWord(pcKey(n.key), n.mods)) << "key " << int(n.key) << " mods " << n.mods;
        words.insert(n.word);
    }
    for (int k = 0; k < PCK_COUNT; k++) {
        const PcKey& key = pcKeys[k];
        if (key.kind == PC_KEY_TYPED || !key.normal) continue;
        EXPECT_TRUE(words.count(key.normal)) << "key " << k << " gives " << std::hex << key.normal << ", unnamed";
    }
}

}  // namespace
