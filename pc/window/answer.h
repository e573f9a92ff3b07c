// SPDX-License-Identifier: MIT
// Whether the display answers at all. A server that takes the connection
// and then never answers (a stopped one) would hold SDL's start, and the
// program with it, for ever.
#pragma once

enum { WINDOW_ANSWERS, WINDOW_REFUSES, WINDOW_SILENT };

// Connects to the display in a child process, which is given up after
// `withinMs`: X's connection alone when `x11Only`, else SDL's video.
// Returns WINDOW_ANSWERS when it connected, WINDOW_REFUSES when it failed
// (or the child died), WINDOW_SILENT when it had not finished in time.
int windowDisplayAnswers(int withinMs, bool x11Only);
