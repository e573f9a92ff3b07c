// SPDX-License-Identifier: MIT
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
    if (in->backlog.size() < TERM_BACKLOG_MAX / 2) in->dropping = 0;
    if (in->blind) {  // presses typed blind are dropped but Ctrl-C; releases still let go of keys held down
        for (const TermEvent& ev : in->backlog) {
            TermPcKey k;
            if (ev.type == TE_RELEASE) release(ev);
            else if (termPcKey(ev.key, ev.mods, &k) && k.word == PC_KEY_CTRL_C) press(in, ev, now);
        }
        in->backlog.clear();
        return;
    }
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

// Keys that act on the host or the PC as soon as they are typed.
bool actsAtOnce(TermInput* in, const TermEvent& ev) {
    if (ev.type != TE_PRESS) return false;
    if (ev.key == 'z' && ev.mods == TM_CTRL) {
        in->suspend = 1;
        return true;
    }
    TermPcKey k;
    if (termPcKey(ev.key, ev.mods, &k) && k.word == PC_KEY_CTRL_C) pcCtrlBreak();
    return false;  // Ctrl-C still goes on to the PC as the key it is
}

void hold(TermInput* in, const TermEvent& ev) {
    // Releases have room of their own, so that a key pressed before a flood
    // is still let go.
    size_t room = ev.type == TE_RELEASE ? 2 * TERM_BACKLOG_MAX : TERM_BACKLOG_MAX;
    if (in->backlog.size() < room) {
        in->backlog.push_back(ev);
        return;
    }
    if (!in->dropping) pcBell();
    in->dropping = 1;
}

void decode(TermInput* in, int flush) {
    TermEvent ev;
    while (termDecoderNext(&in->decoder, &ev, flush)) {
        if (ev.type >= TE_REPLY_DA) in->replies.push_back(ev);
        else if (ev.type == TE_POINTER) {
            if (!in->blind && in->pointer.size() < TERM_POINTER_MAX) in->pointer.push_back(ev);
        } else if (!actsAtOnce(in, ev)) hold(in, ev);
    }
}

// A paste whose end marker never came is over once the terminal is quiet.
void settlePaste(TermInput* in, long long now) {
    if (in->decoder.inPaste && now - in->lastBytes >= TERM_PASTE_QUIET_NS) termDecoderEndPaste(&in->decoder);
}

}  // namespace

void termInputBytes(TermInput* in, const char* bytes, size_t n, long long now) {
    settlePaste(in, now);
    termDecoderFeed(&in->decoder, bytes, n);
    in->lastBytes = now;
    decode(in, 0);
}

void termInputService(TermInput* in, long long now) {
    settlePaste(in, now);
    decode(in, !in->awaitingAnswers && now - in->lastBytes >= TERM_ESCAPE_WAIT_NS);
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
