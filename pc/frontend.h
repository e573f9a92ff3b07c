// SPDX-License-Identifier: MIT
// Front ends of the emulated PC. Each start function brings its host up and
// installs its PcHost; it returns 0 on success, or nonzero when the host
// cannot be had (no display, no terminal).
#pragma once

#include <string>

#include "pc/host.h"
#include "pc/image.h"
#include "pc/pacer.h"
#include "pc/quiet.h"

// The window: loaded as a module (pc/entry/window.cpp) so that nothing of
// SDL is loaded unless a window is wanted. On failure `why` says why in a
// line, without the program's name, and nothing is printed. `visibleOnly`:
// SDL's drivers that show nobody anything (dummy, offscreen, evdev) count
// as no display. Returns 0, PC_NO_WINDOW, or PC_DISPLAY_SILENT when the
// display took the connection but did not answer in time (worth a word
// even when the terminal stands in).
enum { PC_NO_WINDOW = 1, PC_DISPLAY_SILENT = 2 };
int pcWindowStart(std::string& why, bool visibleOnly);

// The machine's calls the window module makes. The machine is the
// executable's (there is one, whatever the front end), so the module links
// none of its own: the executable hands it these at start
// (pc/window/machine.cpp gives them their usual names in the module).
struct PcWindowMachine {
    void (*setHost)(const PcHost* host);
    void (*keyDown)(uint8_t scan, int extended, uint16_t word);
    void (*keyUp)(uint8_t scan, int extended);
    void (*ctrlBreak)();
    void (*pointerTap)(int col, int row);
    void (*pointerScroll)(int lines);
    int (*numLock)();
    void (*setNumLock)(int on);
    int (*imageUpdate)(PcImage* im, bool* all, int* top, int* bottom);
    void (*quietKeyEvent)(PcQuiet* q);
    void (*pacerStart)(PcPacer* p, const PcPacerOps& ops);
    int (*pacerIdle)(PcPacer* p, int reason);
    void (*pacerKeyEvent)(PcPacer* p);
    void (*pacerPresentAll)(PcPacer* p);
    void (*exit)(int status);  // does not return
};
// The module's own start, which pcWindowStart calls.
extern "C" __attribute__((visibility("default"))) int pcWindowModuleStart(const PcWindowMachine* machine,
                                                                          std::string* why, int visibleOnly);

// The terminal: on failure it prints its reason on stderr.
int pcTerminalStart();
