// When a front end may sleep through frames: only after the machine has been
// left unchanged under polling for a while, never while the program waits
// for retraces, and never past the next blink phase the front end draws.
#include <gtest/gtest.h>

#include "pc/host.h"
#include "pc/quiet.h"

namespace {

struct Quiet : ::testing::Test {
    PcQuiet q;
    void SetUp() override {
        pcReset();
        pcSetCursorShape(PC_CURSOR_HIDDEN);
    }
    // Polls once a frame for `frames` frames; returns the last answer.
    uint32_t pollFor(uint32_t frames, int phases = 0) {
        uint32_t rest = 0;
        for (uint32_t k = 0; k < frames; k++, pcAdvanceFrame()) rest = pcQuietRestFrames(&q, phases);
        return rest;
    }
};

TEST_F(Quiet, RestsOnlyAfterTheMachineStaysUnchanged) {
    EXPECT_EQ(pollFor(PC_QUIET_AFTER_FRAMES), 0u);
    EXPECT_EQ(pollFor(1), PC_QUIET_MAX_REST_FRAMES);
    // A change anywhere on the display starts the count again...
    pcTextMem[3999] ^= 1;
    EXPECT_EQ(pollFor(PC_QUIET_AFTER_FRAMES), 0u);
    EXPECT_GT(pollFor(1), 0u);
    // ...and so does a wait for a retrace, even with nothing drawn.
    pcQuietFrameWait(&q);
    EXPECT_EQ(pollFor(PC_QUIET_AFTER_FRAMES), 0u);
    EXPECT_GT(pollFor(1), 0u);
}

TEST_F(Quiet, ARestEndsAtTheNextPhaseTheFrontEndDraws) {
    pcSetCursorShape(PC_CURSOR_UNDERLINE);
    pollFor(PC_QUIET_AFTER_FRAMES + 3);
    uint32_t rest = pcQuietRestFrames(&q, 1);
    EXPECT_EQ((pcFrame() + rest) % 8, 0u);  // the cursor's next toggle
    EXPECT_LE(rest, 8u);
    // A front end that leaves blinking to the terminal ignores the phases.
    EXPECT_EQ(pcQuietRestFrames(&q, 0), PC_QUIET_MAX_REST_FRAMES);
    // Blinking cells without a cursor: every 16 frames.
    pcSetCursorShape(PC_CURSOR_HIDDEN);
    pcTextMem[1] |= 0x80;
    pollFor(PC_QUIET_AFTER_FRAMES + 1);
    rest = pcQuietRestFrames(&q, 1);
    EXPECT_EQ((pcFrame() + rest) % 16, 0u);
}

}  // namespace
