// SPDX-License-Identifier: MIT
// The pacer on a fake clock: the ticks it gives, the waits it makes, its
// rests, its catch-up after a stall and a key that ends a rest.
#include "pc/pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/host.h"
#include "pc/render.h"

namespace {

int64_t clockNow;      // microseconds
int64_t keyAt;         // a key event comes at this time (-1: none)
bool keyQueues;        // it queues a key (else the keyboard trap takes it)
std::vector<int64_t> waits;  // each wait's end as asked
int presents;
PcPacer pacer;

int64_t fakeNow() { return clockNow; }
void fakeWait(int64_t until, int) {
    waits.push_back(until);
    if (keyAt >= 0 && keyAt < until) {
        if (keyAt > clockNow) clockNow = keyAt;
        keyAt = -1;
        if (keyQueues) pcKeyDown(0x1C, 0, 0x1C0D);
        pcPacerKeyEvent(&pacer);
        return;
    }
    clockNow = until;
}
void fakePoll() {}
int fakePresent(int) { return ++presents, 1; }

struct Pacer : ::testing::Test {
    void SetUp() override { start(0); }
    static void start(int dropLate) {
        pcReset();
        pcSetCursorShape(PC_CURSOR_HIDDEN);
        clockNow = 5'000'000'123;  // any start will do
        keyAt = -1;
        keyQueues = true;
        waits.clear();
        presents = 0;
        pacer = PcPacer{};
        pcPacerStart(&pacer, PcPacerOps{fakeNow, fakeWait, fakePoll, fakePresent, 0, dropLate});
    }
    static int64_t tickTime(uint64_t n) { return pcPacerTickTime(&pacer, n); }
    // The program polls an unchanged machine until the pacer rests.
    static void pollUntilResting() {
        for (uint32_t k = 0; k <= PC_QUIET_AFTER_FRAMES; k++) pcPacerIdle(&pacer, PC_IDLE_KEY);
        waits.clear();
    }
};

TEST_F(Pacer, TicksFromTheTimeOfTickNIsN) {
    for (uint64_t n : {uint64_t(1), uint64_t(2), uint64_t(70), uint64_t(71), uint64_t(86'400 * 70), uint64_t(1) << 32}) {
        for (uint64_t k = n; k < n + 2000; k++) {
            ASSERT_EQ(pcPacerTicksBy(&pacer, tickTime(k)), k);
            ASSERT_EQ(pcPacerTicksBy(&pacer, tickTime(k) - 1), k - 1);
        }
    }
    EXPECT_EQ(tickTime(0), clockNow);
    EXPECT_EQ(tickTime(70086), clockNow + 1'000'000'000);  // exactly 1000 s
    EXPECT_EQ(pcPacerTicksBy(&pacer, clockNow - 1), 0u);
}

// Each retrace wait sleeps once, to the start of the next tick, wherever in
// a tick it began; a wait after a stall gives the machine the ticks missed,
// or one tick where late ticks are dropped.
TEST_F(Pacer, AFrameWaitEndsAtTheStartOfTheNextTick) {
    for (int dropLate : {0, 1}) {
        SCOPED_TRACE(dropLate);
        start(dropLate);
        for (uint32_t frame = 1; frame <= 3; frame++) {
            pcPacerIdle(&pacer, PC_IDLE_FRAME);
            EXPECT_EQ(pcFrame(), frame);
            EXPECT_EQ(clockNow, tickTime(frame));
        }
        EXPECT_EQ(waits.size(), 3u);
        clockNow += 5000;  // the program works into tick 3
        pcPacerIdle(&pacer, PC_IDLE_FRAME);
        EXPECT_EQ(pcFrame(), 4u);
        EXPECT_EQ(clockNow, tickTime(4));

        clockNow += 1'000'000;  // a stall of a second
        const uint64_t due = pcPacerTicksBy(&pacer, clockNow);
        pcPacerIdle(&pacer, PC_IDLE_FRAME);
        EXPECT_EQ(pcFrame(), dropLate ? 5u : due + 1);
        EXPECT_EQ(clockNow, tickTime(due + 1));
        EXPECT_EQ(waits.size(), 5u);
    }
}

// A key wait shows the screen before it sleeps, sleeps one tick while the
// machine may still change, and a poll that finds a tick due returns at once.
TEST_F(Pacer, AKeyWaitPresentsThenSleepsToTheNextTick) {
    pcPacerIdle(&pacer, PC_IDLE_KEY);
    EXPECT_EQ(presents, 2);  // before the sleep, and the tick after it
    EXPECT_EQ(waits, std::vector<int64_t>{tickTime(1)});
    EXPECT_EQ(pcFrame(), 1u);

    clockNow = tickTime(3) + 10;
    waits.clear();
    EXPECT_EQ(pcPacerIdle(&pacer, PC_IDLE_KEY), 0);
    EXPECT_EQ(pcFrame(), 3u);
    EXPECT_TRUE(waits.empty());

    pcKeyDown(0x1C, 0, 0x1C0D);
    EXPECT_EQ(pcPacerIdle(&pacer, PC_IDLE_KEY), 1);
    EXPECT_TRUE(waits.empty());
}

// The end of a rest gives every frame of it, also where late ticks are
// dropped.
TEST_F(Pacer, PollingAStillMachineRestsThroughFramesInOneWait) {
    for (int dropLate : {0, 1}) {
        SCOPED_TRACE(dropLate);
        start(dropLate);
        pollUntilResting();
        const uint32_t before = pcFrame();
        pcPacerIdle(&pacer, PC_IDLE_KEY);
        EXPECT_EQ(waits, std::vector<int64_t>{tickTime(before + PC_QUIET_MAX_REST_FRAMES)});
        EXPECT_EQ(pcFrame(), before + PC_QUIET_MAX_REST_FRAMES);
        // A change on the machine ends the resting: the next wait is one tick.
        pcTextMem[0] ^= 1;
        waits.clear();
        pcPacerIdle(&pacer, PC_IDLE_KEY);
        EXPECT_EQ(waits, std::vector<int64_t>{tickTime(pcFrame())});
    }
}

// A key event in the middle of a rest ends it there, whether it queued a
// key or the keyboard trap took it, and the machine has the ticks that
// passed.
TEST_F(Pacer, AKeyInTheMiddleOfARestEndsIt) {
    for (bool queues : {true, false}) {
        SetUp();
        keyQueues = queues;
        pollUntilResting();
        const int64_t pressed = clockNow + 300'000;
        keyAt = pressed;
        EXPECT_EQ(pcPacerIdle(&pacer, PC_IDLE_KEY), 1);
        EXPECT_EQ(clockNow, pressed);
        EXPECT_EQ(pcKeysQueued(), queues ? 1 : 0);
        EXPECT_EQ(pcFrame(), pcPacerTicksBy(&pacer, clockNow));
        EXPECT_EQ(waits.size(), 1u);
        // A key taken by the trap starts the count to a rest again.
        if (queues) continue;
        waits.clear();
        pcPacerIdle(&pacer, PC_IDLE_KEY);
        EXPECT_EQ(waits, std::vector<int64_t>{tickTime(pcFrame())});
    }
}

// A screen that lost its picture is drawn whole at once, not at the next tick.
TEST_F(Pacer, APresentOfAllComesWithinTheWait) {
    static int alls;
    alls = 0;
    pacer.ops.present = [](int all) { return alls += all, 1; };
    pcPacerIdle(&pacer, PC_IDLE_FRAME);  // the first present is whole
    EXPECT_EQ(alls, 1);
    pacer.ops.wait = [](int64_t until, int) {
        if (alls == 1) pcPacerPresentAll(&pacer);
        clockNow = until;
    };
    pcPacerIdle(&pacer, PC_IDLE_FRAME);
    EXPECT_EQ(alls, 2);
}

}  // namespace
