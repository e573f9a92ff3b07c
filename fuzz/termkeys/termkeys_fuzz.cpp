// SPDX-License-Identifier: MIT
// Fuzzes the terminal front end's key input: bytes as a terminal sends them,
// through the decoder, the PC key map and the delivery to the emulated
// keyboard, in reads of varying length at varying times (now and then a
// pause longer than the Escape wait or a paste's quiet end), with the
// decoder's paste state carried from read to read. The first byte sets the
// decoder up (UTF-8 or Latin-1, release reports or not). Checked: the
// service never asks to be woken at a time already past (the front end would
// spin); the backlog, the mouse reports and the undecoded bytes stay within
// their bounds;
// without release reports every key pressed is released once the terminal
// has been quiet long enough; and after that quiet no state is left that
// could trap the user: no paste is open, and a cursor key that a slow link
// cuts in two is still that key.
#include <cstdint>
#include <cstdlib>

#include "pc/host.h"
#include "pc/terminal/input.h"

namespace {

uint8_t down[128];  // keys whose make code came without a break code yet

void check(bool ok) {
    if (!ok) std::abort();
}

int tap(uint8_t code) {
    if (code != 0xE0) down[code & 0x7F] = !(code & 0x80);
    return 0;
}

// Strings such as a terminal's description adds, one of them longer than a
// sequence of the built-in grammar that it starts with.
void addKeyStrings(TermDecoder* d) {
    d->strings.push_back({"\x1bOH", TK_HOME, 0});
    d->strings.push_back({"\x1b[1~", TK_HOME, 0});
    d->strings.push_back({"\x1b[[A", TK_F1, 0});
}

struct Random {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// An open string answer (OSC, APC, DCS) may hold this much before it is
// given up, plus what one read brings.
constexpr size_t kMaxUndecoded = 4096 + 64 + 16;

uint16_t lastWord;

void service(TermInput* in, long long now) {
    termInputService(in, now);
    check(termInputDeadline(in) > now);
    check(in->backlog.size() <= 2 * TERM_BACKLOG_MAX);
    check(in->decoder.pending.size() - in->decoder.used <= kMaxUndecoded);
    while (pcKeysQueued()) lastWord = pcReadKey();  // the program takes its keys
    // The front end takes the mouse reports: a tap or a notch on a cell.
    check(in->pointer.size() <= TERM_POINTER_MAX);
    for (const TermEvent& ev : in->pointer) check(ev.key >= TP_TAP && ev.key <= TP_WHEEL_DOWN && ev.a >= 0 && ev.b >= 0);
    in->pointer.clear();
}

void feed(TermInput* in, const char* bytes, size_t n, long long now) {
    termInputBytes(in, bytes, n, now);
    check(in->backlog.size() <= 2 * TERM_BACKLOG_MAX);
}

// Mostly the gaps of typing and of a busy link; now and then a pause longer
// than the Escape wait or a paste's quiet end.
long long gap(Random& random) {
    uint32_t r = random.next();
    if (r % 16) return (r / 16 % 14) * 10'000'000;  // 0 to 130 ms
    return (r / 16 % 8) * 100'000'000;              // 0 to 700 ms
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!size) return 0;
    pcReset();
    pcSetScanTap(tap);
    for (uint8_t& d : down) d = 0;
    TermInput in;
    in.decoder.utf8 = !(data[0] & 1);
    in.releases = data[0] >> 1 & 1;
    addKeyStrings(&in.decoder);

    Random random{uint32_t(size) * 2654435761u | 1};
    long long now = 1'000'000'000;
    for (size_t at = 1; at < size;) {
        size_t n = 1 + random.next() % 16;
        if (n > size - at) n = size - at;
        feed(&in, reinterpret_cast<const char*>(data + at), n, now);
        at += n;
        now += gap(random);
        service(&in, now);
    }
    for (int k = 0; k < 4 || !in.backlog.empty(); k++) service(&in, now += 1'000'000'000);
    if (!in.releases) {
        for (uint8_t d : down) check(!d);
    }
    // Quiet now: nothing may trap the user. Down, cut in two by 60 ms of a
    // slow link, is Down.
    check(!in.decoder.inPaste);
    lastWord = 0;
    feed(&in, "\x1b[", 2, now);
    service(&in, now += 60'000'000);
    feed(&in, "B", 1, now);
    service(&in, now);
    check(lastWord == 0x5000);
    pcSetScanTap(nullptr);
    return 0;
}
