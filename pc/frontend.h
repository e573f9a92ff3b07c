// Front ends of the emulated PC. Each start function brings its host up and
// installs its PcHost; it returns 0 on success, or nonzero when the host
// cannot be had (no display, no terminal).
#pragma once

#include <string>

// The window: loaded as a module (pc/entry/window.cpp) so that nothing of
// SDL is loaded unless a window is wanted. On failure `why` says why in a
// line, without the program's name, and nothing is printed.
int pcWindowStart(std::string& why);
// The module's own start, which pcWindowStart calls.
extern "C" __attribute__((visibility("default"))) int pcWindowModuleStart(std::string* why);

// The terminal: on failure it prints its reason on stderr.
int pcTerminalStart();
