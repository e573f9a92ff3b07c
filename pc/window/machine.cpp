// The machine's calls of pc/host.h, pc/image.h and pc/quiet.h that the
// window makes, each passed on to the executable's machine. Hidden in the
// module like the rest of it, so they never stand for the machine's own.
#include "pc/window/machine.h"

namespace {

const PcWindowMachine* pc;

}  // namespace

void windowTakeMachine(const PcWindowMachine* machine) { pc = machine; }

void pcSetHost(const PcHost* host) { pc->setHost(host); }
bool pcAdvanceFramesTo(uint64_t* given, uint64_t due) { return pc->advanceFramesTo(given, due); }
void pcKeyDown(uint8_t scan, int extended, uint16_t word) { pc->keyDown(scan, extended, word); }
void pcKeyUp(uint8_t scan, int extended) { pc->keyUp(scan, extended); }
void pcCtrlBreak() { pc->ctrlBreak(); }
int pcKeysQueued() { return pc->keysQueued(); }
int pcNumLock() { return pc->numLock(); }
void pcSetNumLock(int on) { pc->setNumLock(on); }
void pcPointerTap(int col, int row) { pc->pointerTap(col, row); }
void pcPointerScroll(int lines) { pc->pointerScroll(lines); }
const PcView& pcView() { return pc->view(); }
int pcImageUpdate(PcImage* im, bool* all, int* top, int* bottom) { return pc->imageUpdate(im, all, top, bottom); }
void pcQuietFrameWait(PcQuiet* q) { pc->quietFrameWait(q); }
void pcQuietKeyEvent(PcQuiet* q) { pc->quietKeyEvent(q); }
uint32_t pcQuietRestFrames(PcQuiet* q, int phases) { return pc->quietRestFrames(q, phases); }

void pcExit(int status) {
    pc->exit(status);
    __builtin_unreachable();
}
