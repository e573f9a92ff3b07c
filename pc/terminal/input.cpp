// Delivery of decoded keys to the emulated keyboard.
#include "pc/terminal/input.h"

#include <climits>

#include "pc/host.h"

namespace {

bool sameKey(const TermPcKey& a, const TermPcKey& b) { return a.scan == b.scan && a.extended == b.extended; }

void press(TermInput* in, const TermEvent& ev, long long now) {
    TermPcKey k;
    if (!termPcKey(ev.key, ev.mods, &k)) return;
    pcKeyDown(k.scan, k.extended, k.word);
    if (ev.type == TE_PASTE) {  // pasted text has no key held down
        pcKeyUp(k.scan, k.extended);
        return;
    }
    if (in->releases) return;  // the terminal will report the release
    for (TermInput::Held& h : in->held) {
        if (sameKey(h.key, k)) {  // repeated: still down, as a PC's typematic repeat
            h.releaseAt = now + TERM_RELEASE_AFTER_NS;
            return;
        }
    }
    in->held.push_back({k, now + TERM_RELEASE_AFTER_NS});
}

void release(const TermEvent& ev) {
    TermPcKey k;
    if (termPcKey(ev.key, ev.mods, &k)) pcKeyUp(k.scan, k.extended);
}

void deliver(TermInput* in, long long now) {
    while (!in->backlog.empty() && pcKeysQueued() < TERM_QUEUE_AHEAD) {
        TermEvent ev = in->backlog.front();
        in->backlog.pop_front();
        if (ev.type == TE_RELEASE) release(ev);
        else press(in, ev, now);
    }
}

void releaseDue(TermInput* in, long long now) {
    for (size_t k = 0; k < in->held.size();) {
        if (in->held[k].releaseAt <= now) {
            pcKeyUp(in->held[k].key.scan, in->held[k].key.extended);
            in->held.erase(in->held.begin() + long(k));
        } else {
            k++;
        }
    }
}

}  // namespace

void termInputBytes(TermInput* in, const char* bytes, size_t n, long long now) {
    termDecoderFeed(&in->decoder, bytes, n);
    in->lastBytes = now;
}

void termInputService(TermInput* in, long long now) {
    int quiet = !in->awaitingAnswers && now - in->lastBytes >= TERM_ESCAPE_WAIT_NS;
    TermEvent ev;
    while (termDecoderNext(&in->decoder, &ev, quiet)) {
        if (ev.type >= TE_REPLY_DA) in->replies.push_back(ev);
        else in->backlog.push_back(ev);
    }
    deliver(in, now);
    releaseDue(in, now);
}

long long termInputDeadline(const TermInput* in) {
    long long at = LLONG_MAX;
    if (termDecoderWaiting(&in->decoder) && !in->awaitingAnswers) at = in->lastBytes + TERM_ESCAPE_WAIT_NS;
    for (const TermInput::Held& h : in->held) at = h.releaseAt < at ? h.releaseAt : at;
    if (!in->backlog.empty() && pcKeysQueued() < TERM_QUEUE_AHEAD) at = 0;
    return at;
}
