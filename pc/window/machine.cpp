// SPDX-License-Identifier: MIT
// The machine's calls of pc/host.h, pc/image.h, pc/quiet.h and pc/pacer.h
// that the window makes, each passed on to the executable's machine. Hidden
// in the module like the rest of it, so they never stand for the machine's own.
#include "pc/window/machine.h"

namespace {

const PcWindowMachine* pc;

}  // namespace

void windowTakeMachine(const PcWindowMachine* machine) { pc = machine; }

void pcSetHost(const PcHost* host) { pc->setHost(host); }
void pcKeyDown(uint8_t scan, int extended, uint16_t word) { pc->keyDown(scan, extended, word); }
void pcKeyUp(uint8_t scan, int extended) { pc->keyUp(scan, extended); }
void pcCtrlBreak() { pc->ctrlBreak(); }
void pcPointerTap(int col, int row) { pc->pointerTap(col, row); }
void pcPointerScroll(int lines) { pc->pointerScroll(lines); }
int pcNumLock() { return pc->numLock(); }
void pcSetNumLock(int on) { pc->setNumLock(on); }
int pcImageUpdate(PcImage* im, bool* all, int* top, int* bottom) { return pc->imageUpdate(im, all, top, bottom); }
void pcQuietKeyEvent(PcQuiet* q) { pc->quietKeyEvent(q); }
void pcPacerStart(PcPacer* p, const PcPacerOps& ops) { pc->pacerStart(p, ops); }
int pcPacerIdle(PcPacer* p, int reason) { return pc->pacerIdle(p, reason); }
void pcPacerKeyEvent(PcPacer* p) { pc->pacerKeyEvent(p); }
void pcPacerPresentAll(PcPacer* p) { pc->pacerPresentAll(p); }

void pcExit(int status) {
    pc->exit(status);
    __builtin_unreachable();
}
