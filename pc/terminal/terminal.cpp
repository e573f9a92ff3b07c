// SPDX-License-Identifier: MIT
// The terminal front end: the emulated PC in the terminal it was started
// from. It finds out what the terminal can do, then leaves the retrace clock
// to the pacer (pc/pacer.h), with poll() to sleep in, and at each frame sends
// the terminal whatever changed on the emulated display.
#include <langinfo.h>

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pc/display.h"
#include "pc/frontend.h"
#include "pc/host.h"
#include "pc/pacer.h"
#include "pc/terminal/compose.h"
#include "pc/terminal/escapes.h"
#include "pc/terminal/input.h"
#include "pc/terminal/output.h"
#include "pc/terminal/picture.h"
#include "pc/terminal/screen.h"
#include "pc/terminal/terminfo.h"
#include "pc/terminal/tty.h"
#include "pc/terminal/view.h"

namespace {

// How long the terminal may take to answer the start-up queries.
constexpr long long kQueryWaitNs = 500'000'000;
// The kitty keyboard flags: disambiguate, report event types, report all
// keys as escape codes, report associated text.
constexpr int kKittyKeyFlags = 1 | 2 | 8 | 16;

struct Terminal {
    TermInput input;
    TermScreen screen;
    TermPicture picture;
    TermGrid viewed;  // the cells to show: the rows of the page in view, or a picture in half blocks
    TermGrid page;    // the text page, of which a short terminal shows a view
    TermView view;
    PcDisplay shown, current;  // last sent to the terminal; the display now
    PcPacer pacer;
    int utf8 = 0;
    int palette = 0;    // the terminal takes OSC 4 palette changes
    std::string setup;  // what we switch on, sent again after a stop
    int bellRung = 0;        // the program rang the bell since the last present
    uint32_t bellSentAt = 0; // frame of the last bell sent
    int bellSent = 0;
};

Terminal* term;

long long now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool localeIsUtf8() {
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string keep = old ? old : "C";
    std::setlocale(LC_CTYPE, "");
    bool utf8 = !std::strcmp(nl_langinfo(CODESET), "UTF-8");
    std::setlocale(LC_CTYPE, keep.c_str());
    return utf8;
}

// Input read at one go at most: a flood is decoded (and what the backlog
// cannot hold dropped) as it comes, with frames still shown between reads.
constexpr size_t kReadAtOnce = 1 << 20;

void readInput() {
    char buf[4096];
    for (size_t total = 0; total < kReadAtOnce;) {
        size_t n = termTtyRead(buf, sizeof buf);
        if (!n) break;
        termInputBytes(&term->input, buf, n, now());
        total += n;
        if (n < sizeof buf) break;
    }
    termTtySetPasteOpen(term->input.decoder.inPaste);
}

// ---- start-up: what the terminal can do

struct Answers {
    int keyboard = 0, graphics = 0, palette = 0, sixel = 0;
    TermPixelAnswers pixels;
};

// A terminal multiplexer (tmux, screen) between us and the terminal takes
// an APC string it does not know for a window title. Its passthrough would
// carry the query, but then every picture too, which it cannot place.
bool underMultiplexer() {
    const char* type = std::getenv("TERM");
    bool muxType = type && (!std::strncmp(type, "screen", 6) || !std::strncmp(type, "tmux", 4));
    return muxType || std::getenv("TMUX") || std::getenv("STY");
}

// Asks, and reads the answers up to the device attributes, which every
// terminal gives and gives last. The Linux console would print the OSC
// and APC queries as text, so it is asked only what it understands.
// Signals (a resize, a stop and continue) do not cut the wait short.
Answers askTerminal() {
    const char* type = std::getenv("TERM");
    bool linuxConsole = type && !std::strncmp(type, "linux", 5);
    std::string ask = esc::kKeyboardQuery;
    if (!linuxConsole) {
        if (!underMultiplexer()) ask += esc::kKittyGraphicsQuery;
        ask += esc::kPaletteQuery;
        ask += esc::kSixelGeometryQuery;
    }
    ask += esc::kPixelSizeQuery;
    ask += esc::kDeviceAttributesQuery;
    termTtyWrite(ask);
    Answers a;
    // An answer cut in two by a slow link must not turn into an Escape key
    // and characters.
    term->input.awaitingAnswers = 1;
    long long until = now() + kQueryWaitNs;
    for (bool done = false; !done;) {
        long long left = until - now();
        if (left <= 0) break;
        int r = termTtyWait(left);
        if (r == 0 || r == 2) break;
        if (r != 1) continue;  // a signal: wait on for the time left
        readInput();
        termInputService(&term->input, now());
        for (const TermEvent& ev : term->input.replies) {
            switch (ev.type) {
                case TE_REPLY_KEYBOARD: a.keyboard = 1; break;
                case TE_REPLY_GRAPHICS: a.graphics = ev.a; break;
                case TE_REPLY_PALETTE: a.palette = 1; break;
                case TE_REPLY_PIXELS: a.pixels.textWidth = ev.a, a.pixels.textHeight = ev.b; break;
                case TE_REPLY_GEOMETRY: a.pixels.sixelWidth = ev.a, a.pixels.sixelHeight = ev.b; break;
                case TE_REPLY_DA: a.sixel = ev.a, done = true; break;
                default: break;
            }
        }
        term->input.replies.clear();
    }
    term->input.awaitingAnswers = 0;
    return a;
}

std::string restoreBytes(const TermInfo& info, const Answers& a) {
    std::string r = std::string(esc::kResetRegion) + esc::kResetAttributesFull;
    if (a.graphics) r += esc::kKittyDeleteImages;
    if (a.keyboard) r += esc::kKeyboardPop;
    r += std::string(esc::kBracketedPasteOff) + esc::kMouseOff;
    if (a.palette) r += esc::kPaletteReset;
    if (info.caps.cursorShape) r += esc::kDefaultCursorShape;
    r += std::string(esc::kShowCursor) + esc::kAlternateScreenOff;
    return r;
}

// ---- the display

void resize() {
    int cols = 80, rows = 25;
    termTtySize(&cols, &rows);
    termScreenReset(&term->screen, cols, rows);
    termViewReset(&term->view);
    termPictureReset(&term->picture);
    term->shown.bytes.clear();
}

// The terminal blinks cells and the cursor itself: no phases.
bool displayChanged() {
    pcDisplayTake(&term->current, 0);
    return !pcDisplaySame(term->current, term->shown);
}

void remember() { term->shown.bytes.swap(term->current.bytes); }

// The page in full where the terminal has its 25 rows, else the short
// view of it; in a terminal smaller than that, a notice, and the keys typed
// meanwhile wait until the page shows what they do.
void drawText(std::string& out) {
    TermScreen& scr = term->screen;
    bool fits = scr.cols >= int(PC_TEXT_COLS) && scr.rows >= int(PC_TEXT_ROWS) - 1;
    term->input.blind = !fits;
    if (!fits) {
        termScreenNotice(&scr,
                         std::string(program_invocation_short_name) + " needs a terminal of at least 80x24 characters; this one is " +
                             std::to_string(scr.cols) + "x" + std::to_string(scr.rows) + ". Make it larger to go on.",
                         out);
        return;
    }
    termComposeText(&term->page, term->utf8, term->palette);
    if (scr.rows >= int(PC_TEXT_ROWS)) {
        termScreenDraw(&scr, term->page, out);
        return;
    }
    termViewPick(&term->view, term->page, scr.rows, now(), &term->viewed);
    termScreenDraw(&scr, term->viewed, out);
}

// Bells rung within one frame merge into one, as on the PC's speaker a bell
// rung while one sounds does: a page full of 07h bytes rings once.
void ringBell(std::string& out) {
    if (!term->bellRung) return;
    term->bellRung = 0;
    if (term->bellSent && term->bellSentAt == pcFrame()) return;
    out += esc::kBell;
    term->bellSent = 1;
    term->bellSentAt = pcFrame();
}

// Returns 0 when the picture is paced and part of it is still to come.
int drawDisplay(std::string& out) {
    if (pcMode() == PC_MODE_VGA) {
        term->input.blind = 0;
        if (!termPictureDraw(&term->picture, &term->screen, &term->viewed, term->utf8, term->palette, out)) return 0;
    } else {
        termPictureLeave(&term->picture, out);
        drawText(out);
    }
    remember();
    return 1;
}

// When a peek of the short view ends, and the text page shows again.
long long peekEnd() { return pcMode() == PC_MODE_VGA ? LLONG_MAX : termViewDeadline(&term->view); }

// Sends the terminal what changed; returns 0 while part of a picture is
// still to be sent.
int present(int) {
    if (termTtyTakeResize()) resize();
    std::string out;
    bool viewDue = peekEnd() <= now();  // a peek ends
    const int shown = displayChanged() || viewDue ? drawDisplay(out) : 1;
    ringBell(out);
    if (!out.empty()) termTtyWrite(out);
    return shown;
}

// ---- the host

void serviceSignals() {
    if (termTtyTakeInterrupt()) pcCtrlBreak();
    if (term->input.suspend) {
        term->input.suspend = 0;
        termTtySuspend();  // returns after `fg`, with the continue flag set
    }
    if (termTtyTakeContinue()) {  // back from a stop: our modes and colours are gone
        termTtyWrite(term->setup);
        std::memset(term->screen.paletteKnown, 0, sizeof term->screen.paletteKnown);
        term->screen.pen.shapeSet = 0;
        resize();
    }
}

// ---- the pointer

constexpr int kWheelLines = 3;  // lines a notch of the wheel scrolls

// The text page cell under terminal cell (col, row): through where the grid sits
// and, in a terminal a row short, the page row its view shows there. A cell
// off the page stays off it (a click there counts only where any click does).
void pageCellAt(int col, int row, int* pageCol, int* pageRow) {
    const TermScreen& s = term->screen;
    *pageCol = col - s.left;
    *pageRow = row - s.top;
    const std::vector<int>& from = term->view.from;
    const bool shortView = pcMode() != PC_MODE_VGA && s.gridRows == int(PC_TEXT_ROWS) - 1;
    if (shortView && *pageRow >= 0 && *pageRow < int(from.size())) *pageRow = from[size_t(*pageRow)];
}

void actOnPointer() {
    for (const TermEvent& ev : term->input.pointer) {
        if (ev.key == TP_TAP) {
            int col, row;
            pageCellAt(ev.a, ev.b, &col, &row);
            pcPointerTap(col, row);
        } else {
            pcPointerScroll(ev.key == TP_WHEEL_DOWN ? kWheelLines : -kWheelLines);
        }
    }
    term->input.pointer.clear();
}

void hangUp() {
    termTtyRestore();
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
}

int64_t pacerNow() { return now() / 1000; }

void poll() {
    serviceSignals();
    termInputService(&term->input, now());
    term->input.replies.clear();
    actOnPointer();
}

// Sleeps in poll() until `until`, input, a signal, or what the input waits
// for (an Escape that stays alone, a held key's release); in a key wait,
// also until a peek ends.
void wait(int64_t until, int forKey) {
    const long long t = now();
    const long long peek = forKey ? peekEnd() : LLONG_MAX;
    if (peek <= t) {
        pcPacerWake(&term->pacer);
        return;
    }
    const long long end = std::min({(long long)until * 1000, termInputDeadline(&term->input), peek});
    if (end <= t) return;
    int r = termTtyWait(end - t);
    if (r == 1) readInput();
    else if (r == 2) hangUp();
    // Input (even a key the keyboard trap takes, which queues nothing) or
    // a signal (resize, continue) ends a rest: the program sees it now.
    if (r == 1 || r == 3) pcPacerWake(&term->pacer);
}

// The terminal blinks cells and the cursor itself: no phases.
void idle(int reason) { pcPacerIdle(&term->pacer, reason); }

void bell() { term->bellRung = 1; }

void shutdown(int) {
    std::fflush(stdout);  // into the held output, which the restore writes out
    std::fflush(stderr);
    termTtyRestore();
}

const PcHost kHost = {idle, bell, nullptr, shutdown};

}  // namespace

int pcTerminalStart() {
    if (termTtyOpen() != 0) {
        std::fprintf(stderr, "%s: no terminal to run in (%s)\n", program_invocation_short_name, std::strerror(errno));
        return 1;
    }
    TermInfo info;
    termInfoLoad(&info, termTtyFd());
    if (!info.addressable) {
        termTtyRestore();
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "%s: this terminal (TERM=%s) cannot place the cursor\n", program_invocation_short_name,
                     type ? type : "");
        return 1;
    }
    termOutputHold();
    term = new Terminal;
    term->utf8 = localeIsUtf8();
    term->input.decoder.utf8 = term->utf8;
    term->input.decoder.strings = info.keys;

    // Restoring is in place before anything is switched on; then the
    // alternate screen, so that a terminal that shows a query instead of
    // answering it shows it there.
    termTtySetRestore(restoreBytes(info, Answers{}));
    termTtyCatchSignals();
    const std::string screenOn = std::string(esc::kAlternateScreenOn) + esc::kHideCursor;
    termTtyWrite(screenOn);
    Answers a = askTerminal();
    term->palette = a.palette;
    term->input.releases = a.keyboard;
    term->screen.caps = info.caps;
    int cols = 80, rows = 25;
    termTtySize(&cols, &rows);
    termPictureSetup(&term->picture, a.graphics ? TERM_PICTURE_KITTY : a.sixel ? TERM_PICTURE_SIXEL : TERM_PICTURE_BLOCKS,
                     cols, rows, a.pixels);

    std::string modes = std::string(esc::kBracketedPasteOn) + esc::kMouseOn;
    if (a.keyboard) modes += esc::keyboardPush(kKittyKeyFlags);
    termTtyWrite(modes);
    term->setup = screenOn + modes;
    termTtySetRestore(restoreBytes(info, a));
    resize();
    pcPacerStart(&term->pacer, PcPacerOps{pacerNow, wait, poll, present, 0, 1});
    pcSetHost(&kHost);
    return 0;
}
