// SPDX-License-Identifier: MIT
// The program's stdout and stderr while the terminal shows the screen: what
// it prints there would be drawn over by the next frame, or spoil it, so it
// is held and written out once the terminal has been given back. With
// READFILE_OUTPUT=FILE it is appended to FILE instead, as it comes.
#pragma once

// Holds stdout and stderr where they are the controlling terminal; each
// stream that goes elsewhere (a file, a pipe, another terminal) is left alone.
void termOutputHold();

// Puts stdout and stderr back and writes what was held to them. Safe in a
// signal handler (read, write and dup2 only; the caller flushes stdio
// first where it can). Once; later calls do nothing.
void termOutputRelease();
