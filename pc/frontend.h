// Front ends of the emulated PC. Each start function brings its host up and
// installs its PcHost; it returns 0 on success, or nonzero when the host
// cannot be had (no display, no terminal).
#pragma once

#include <string>

// The window: loaded as a module (pc/entry/window.cpp) so that nothing of
// SDL is loaded unless a window is wanted. On failure `why` says why in a
// line, without the program's name, and nothing is printed. `visibleOnly`:
// SDL's drivers that show nobody anything (dummy, offscreen, evdev) count
// as no display. Returns 0, PC_NO_WINDOW, or PC_DISPLAY_SILENT when the
// display took the connection but did not answer in time (worth a word
// even when the terminal stands in).
enum { PC_NO_WINDOW = 1, PC_DISPLAY_SILENT = 2 };
int pcWindowStart(std::string& why, bool visibleOnly);
// The module's own start, which pcWindowStart calls.
extern "C" __attribute__((visibility("default"))) int pcWindowModuleStart(std::string* why, int visibleOnly);

// The terminal: on failure it prints its reason on stderr.
int pcTerminalStart();
