// SPDX-License-Identifier: MIT
// The controlling terminal: raw mode, reads and writes, its size, the
// signals that concern it, and putting it back as it was on every way out.
#pragma once

#include <cstddef>
#include <string>

// Opens /dev/tty, saves its modes and switches it to raw input. Returns 0,
// or nonzero (errno set) when there is no terminal.
int termTtyOpen();

// The bytes that undo what we switched on (alternate screen, cursor,
// keyboard and paste modes, palette). They are sent, and the saved modes
// put back, by termTtyRestore, by the signal handlers and at a crash.
void termTtySetRestore(const std::string& bytes);

// Installs the handlers for resize, interrupt, termination, hang-up, stop
// and crash signals.
void termTtyCatchSignals();

// Puts the terminal back for good (once; safe in a signal handler): the
// restore bytes, then the input still arriving is read away (a paste in
// progress to its end, within a bound of time) and what is left unread is
// discarded, so that none of it reaches the shell.
void termTtyRestore();
// Whether a bracketed paste is in progress, for the restore to drain.
void termTtySetPasteOpen(int open);
// Stops the program as Ctrl-Z does elsewhere: the terminal is put back
// (keeping what is typed), and taken again on SIGCONT.
void termTtySuspend();

// Writes everything, retrying on interruption: whole escape sequences and
// strings. When the terminal is handed back meanwhile (a stop, a fatal
// signal) whatever of them is open is ended first, and the rest is dropped:
// after a stop the screen is drawn afresh.
void termTtyWrite(const std::string& bytes);

// Waits up to `ns` nanoseconds for input; returns 1 when there is some,
// 2 when the terminal has hung up, 3 when a signal came first, else 0.
int termTtyWait(long long ns);
// Reads what is there without waiting; returns the count (0: nothing).
size_t termTtyRead(char* buf, size_t n);

int termTtySize(int* cols, int* rows);
int termTtyFd();

// Signal flags, each cleared by reading it.
int termTtyTakeResize();     // SIGWINCH
int termTtyTakeInterrupt();  // SIGINT from outside (Ctrl-C itself arrives as a key)
int termTtyTakeContinue();   // SIGCONT after a stop: raw mode is back, redraw all
