// SPDX-License-Identifier: MIT
// When a front end may sleep through frames: only after the machine has been
// left unchanged under polling for a while, never while the program waits
// for retraces, and never past the next blink phase the front end draws.
#include <gtest/gtest.h>

#include "pc/host.h"
#include "pc/quiet.h"
#include "pc/render.h"

namespace {

struct Quiet : ::testing::Test {
    PcQuiet q;
    void SetUp() override {
        pcReset();
        pcSetCursorSteady(0);
        pcSetCursorShape(PC_CURSOR_HIDDEN);
    }
    void TearDown() override { pcSetCursorSteady(0); }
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

// The cursor is drawn visible, every frame, in each of its phases.
bool cursorHeldThrough8Frames() {
    bool held = true;
    for (int k = 0; k < 8; k++, pcAdvanceFrame()) held = held && pcCursorVisible();
    return held;
}

// Long without input or change, the cursor is held steady and no longer
// ends a rest; a key event, a change or a wait for a retrace lets it blink
// again at once. Blinking cells still end rests at their phase.
TEST_F(Quiet, ALongRestHoldsTheCursorSteadyUntilInputOrAChange) {
    pcSetCursorShape(PC_CURSOR_UNDERLINE);
    pollFor(PC_QUIET_STEADY_CURSOR_FRAMES - 1, 1);
    EXPECT_LE(pcQuietRestFrames(&q, 1), 8u);  // still blinking
    EXPECT_FALSE(cursorHeldThrough8Frames());
    EXPECT_EQ(pcQuietRestFrames(&q, 1), PC_QUIET_MAX_REST_FRAMES);
    EXPECT_TRUE(pcCursorSteady());
    EXPECT_TRUE(cursorHeldThrough8Frames());

    const struct {
        const char* what;
        void (*end)(PcQuiet*);
    } endings[] = {
        {"a key event", pcQuietKeyEvent},
        {"a change on the page", [](PcQuiet*) { pcTextMem[0] ^= 1; }},
        {"a cursor move", [](PcQuiet*) { pcSetCursor(5, 5); }},
        {"a wait for a retrace", pcQuietFrameWait},
    };
    for (const auto& e : endings) {
        pollFor(PC_QUIET_STEADY_CURSOR_FRAMES, 1);
        ASSERT_TRUE(pcCursorSteady()) << e.what;
        e.end(&q);
        pcQuietRestFrames(&q, 1);
        EXPECT_FALSE(pcCursorSteady()) << e.what;
        EXPECT_FALSE(cursorHeldThrough8Frames()) << e.what;
    }

    pcTextMem[1] |= 0x80;
    pollFor(PC_QUIET_STEADY_CURSOR_FRAMES + 1, 1);
    ASSERT_TRUE(pcCursorSteady());
    const uint32_t rest = pcQuietRestFrames(&q, 1);
    EXPECT_EQ((pcFrame() + rest) % 16, 0u);
}

// A front end that leaves the cursor to the terminal never has it held.
TEST_F(Quiet, TheCursorIsHeldOnlyWhereTheFrontEndDrawsIt) {
    pcSetCursorShape(PC_CURSOR_UNDERLINE);
    EXPECT_EQ(pollFor(PC_QUIET_STEADY_CURSOR_FRAMES + 1, 0), PC_QUIET_MAX_REST_FRAMES);
    EXPECT_FALSE(pcCursorSteady());
}

}  // namespace
