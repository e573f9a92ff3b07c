#include "pc/quiet.h"

#include "pc/machine.h"

void pcQuietFrameWait(PcQuiet* q) { q->frameWaited = 1; }

uint32_t pcQuietRestFrames(PcQuiet* q, int phases) {
    const uint32_t frame = pcFrame();
    pcDisplayTake(&q->now, 0);
    if (q->frameWaited || !pcDisplaySame(q->now, q->last)) {
        q->last.bytes.swap(q->now.bytes);
        q->sameSince = frame;
        q->frameWaited = 0;
        return 0;
    }
    if (frame - q->sameSince < PC_QUIET_AFTER_FRAMES) return 0;
    uint32_t until = frame + PC_QUIET_MAX_REST_FRAMES;
    if (phases) {
        const uint32_t phase = pcDisplayNextPhase(frame);
        if (phase < until) until = phase;
    }
    return until - frame;
}
