// SPDX-License-Identifier: MIT
#include "pc/quiet.h"

#include "pc/machine.h"
#include "pc/render.h"

void pcQuietFrameWait(PcQuiet* q) {
    q->frameWaited = 1;
    pcSetCursorSteady(0);
}

void pcQuietKeyEvent(PcQuiet* q) {
    q->sameSince = pcFrame();
    pcSetCursorSteady(0);
}

uint32_t pcQuietRestFrames(PcQuiet* q, int phases) {
    const uint32_t frame = pcFrame();
    pcDisplayTake(&q->now, 0);
    if (q->frameWaited || !pcDisplaySame(q->now, q->last)) {
        q->last.bytes.swap(q->now.bytes);
        q->sameSince = frame;
        q->frameWaited = 0;
        if (phases) pcSetCursorSteady(0);
        return 0;
    }
    if (frame - q->sameSince < PC_QUIET_AFTER_FRAMES) return 0;
    uint32_t until = frame + PC_QUIET_MAX_REST_FRAMES;
    if (phases) {
        pcSetCursorSteady(frame - q->sameSince >= PC_QUIET_STEADY_CURSOR_FRAMES);
        const uint32_t phase = pcDisplayNextPhase(frame);
        if (phase < until) until = phase;
    }
    return until - frame;
}
