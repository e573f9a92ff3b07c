// SPDX-License-Identifier: MIT
#include "pc/pacer.h"

#include "pc/host.h"

namespace {

// The frame rate in thousandths of a hertz, so that the clock's arithmetic
// is exact in integers.
constexpr int64_t kFrameMilliHz = int64_t(PC_FRAME_HZ * 1000 + 0.5);
constexpr int64_t kMicrosTimesThousand = 1'000'000'000;

bool programHasInput(const PcPacer* p) { return pcKeysQueued() > 0 || p->wake; }

// Returns whether the screen now shows the whole display.
int present(PcPacer* p) {
    const int all = p->presentAll;
    p->presentAll = 0;
    return p->ops.present(all);
}

// Gives the machine the ticks that have passed (or just one, when the
// front end drops late ticks and this is not the end of a rest) and shows
// them; returns whether there were any.
bool catchUp(PcPacer* p, bool rested = false) {
    const uint64_t due = pcPacerTicksBy(p, p->ops.now());
    if (due <= p->ticks) return false;
    uint64_t from = p->ops.dropLate && !rested ? due - 1 : p->ticks;
    pcAdvanceFramesTo(&from, due);
    p->ticks = due;
    present(p);
    return true;
}

// Sleeps until `until` or, for a key wait, until the program has input;
// returns whether it has.
bool sleepUntil(PcPacer* p, int64_t until, bool forKey) {
    for (int64_t t = p->ops.now(); t < until; t = p->ops.now()) {
        p->ops.wait(until, forKey);
        p->ops.poll();
        if (p->presentAll) present(p);
        if (forKey && programHasInput(p)) return true;
    }
    return false;
}

}  // namespace

void pcPacerStart(PcPacer* p, const PcPacerOps& ops) {
    p->ops = ops;
    p->start = ops.now();
    p->ticks = 0;
    p->presentAll = 1;
    p->wake = 0;
}

int pcPacerIdle(PcPacer* p, int reason) {
    const bool forKey = reason == PC_IDLE_KEY;
    if (!forKey) pcQuietFrameWait(&p->quiet);
    p->wake = 0;
    p->ops.poll();
    if (forKey && programHasInput(p)) return 1;
    if (forKey && catchUp(p)) return 0;
    // Sleep to the next tick, or through the frames of a rest (catchUp then
    // gives the machine every tick that passed), waking for input.
    uint32_t rest = forKey ? pcQuietRestFrames(&p->quiet, p->ops.phases) : 0;
    // The program has drawn what a key asked for and waits for the next one
    // (or the rest holds the cursor steady from now): show it now rather
    // than at the next tick. What the screen could not take yet keeps the
    // ticks coming.
    if (forKey && !present(p)) rest = 0;
    const int64_t until = pcPacerTickTime(p, pcPacerTicksBy(p, p->ops.now()) + (rest ? rest : 1));
    if (sleepUntil(p, until, forKey)) {
        // The ticks that passed, but no present: the program answers the
        // input first, and its next poll shows that.
        pcAdvanceFramesTo(&p->ticks, pcPacerTicksBy(p, p->ops.now()));
        return 1;
    }
    catchUp(p, rest > 0);
    return 0;
}

void pcPacerKeyEvent(PcPacer* p) {
    pcQuietKeyEvent(&p->quiet);
    p->wake = 1;
}

void pcPacerWake(PcPacer* p) { p->wake = 1; }

void pcPacerPresentAll(PcPacer* p) { p->presentAll = 1; }

// Tick n starts at the first microsecond at or after n / rate seconds.
int64_t pcPacerTickTime(const PcPacer* p, uint64_t tick) {
    return p->start + (int64_t(tick) * kMicrosTimesThousand + kFrameMilliHz - 1) / kFrameMilliHz;
}

uint64_t pcPacerTicksBy(const PcPacer* p, int64_t t) {
    return t <= p->start ? 0 : uint64_t((t - p->start) * kFrameMilliHz / kMicrosTimesThousand);
}
