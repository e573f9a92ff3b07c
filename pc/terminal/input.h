// SPDX-License-Identifier: MIT
// Terminal key events -> the emulated keyboard: make and break codes for
// the raw tap and key words for the BIOS queue, paced so that a long paste
// does not overflow the queue. Times are steady-clock nanoseconds.
#pragma once

#include <deque>
#include <vector>

#include "pc/terminal/decoder.h"

// A lone ESC is the Escape key once the terminal has been quiet this long:
// long enough that a cursor key's sequence cut in two by a slow link is
// still one key. (A terminal speaking the kitty keyboard protocol sends the
// Escape key as a sequence of its own, which needs no wait.)
constexpr long long TERM_ESCAPE_WAIT_NS = 100'000'000;
// A paste whose end marker has not come is over once the terminal has been
// quiet this long.
constexpr long long TERM_PASTE_QUIET_NS = 500'000'000;
// Without release reports a press is released this long after its last
// make code (a key the terminal repeats stays down meanwhile).
constexpr long long TERM_RELEASE_AFTER_NS = 100'000'000;
// Key words let into the BIOS queue ahead of the program.
constexpr int TERM_QUEUE_AHEAD = 64;
// Decoded keys held back beyond those: a pasted page of text arrives whole,
// while a flood cannot grow memory. Further keys are dropped with a bell,
// as a PC's full keyboard buffer drops them.
constexpr size_t TERM_BACKLOG_MAX = 4096;

// Mouse reports kept for the caller between two of its looks: more in the
// meantime are a flood, and dropped.
constexpr size_t TERM_POINTER_MAX = 64;

struct TermInput {
    TermDecoder decoder;
    std::deque<TermEvent> backlog;  // decoded, not yet delivered
    std::vector<TermEvent> replies; // answers to our queries, for the caller
    std::vector<TermEvent> pointer; // mouse reports, for the caller to take (none while blind)
    struct Held {
        TermPcKey key;
        long long releaseAt;
    };
    std::vector<Held> held;  // pressed keys whose break code is still to come
    int releases = 0;        // the terminal reports releases (kitty keyboard)
    int awaitingAnswers = 0; // answers may come in pieces: no lone ESC is final
    long long lastBytes = 0; // when input last arrived
    int dropping = 0;        // keys are being dropped (one bell for the run)
    int suspend = 0;         // Ctrl-Z was pressed: the caller stops the program
    int blind = 0;           // keys are not acted on: nothing on screen shows what they would do
};

// Takes bytes from the terminal and decodes the complete events among them.
// A typed Ctrl-C breaks on the emulated PC at once, ahead of any keys still
// held back (and still goes on as its key); Ctrl-Z sets `suspend` instead of
// reaching the PC. Pasted text is neither.
void termInputBytes(TermInput* in, const char* bytes, size_t n, long long now);

// Decodes what has arrived, delivers what the queue has room for and sends
// the break codes that are due.
void termInputService(TermInput* in, long long now);

// When termInputService next has something to do on its own (a lone ESC
// to settle, a break code to send); a large value when nothing is pending.
long long termInputDeadline(const TermInput* in);
