// The keyboard trap on the machine's raw scan codes: held keys recorded,
// everything else passed on, Ctrl-C and Ctrl-Break ignored, Num Lock put back.
#include <gtest/gtest.h>

#include "pc/host.h"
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

}  // namespace
