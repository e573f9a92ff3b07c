// SPDX-License-Identifier: MIT
// The keyboard trap: the four keys of Keys are taken off the raw scan codes
// and kept as held or not in vglKeyStatus; every other code goes on to the
// BIOS as usual. While the trap is in, Ctrl-C and Ctrl-Break do nothing.
#include "pc/machine.h"
#include "vgl/vgl.h"

KEYMAP Keys[4] = {
    {0x48, 0xC8},  // Up (keypad 8)
    {0x50, 0xD0},  // Down (keypad 2)
    {0x4B, 0xCB},  // Left (keypad 4)
    {0x4D, 0xCD},  // Right (keypad 6)
};

// Written by the trap from the front end's input handling, read by the
// program at any poll: single bytes, each 0 or 1.
volatile uint8_t vglKeyStatus[4];

namespace {

int16_t NumLock;

// Sees every make and break code before the BIOS does; nonzero swallows it.
// Keys is read afresh each time, so a change to it counts from the next code.
int trapCode(uint8_t code) {
    for (int i = 0; i < 4; i++) {
        if (code == Keys[i].downcode) {
            vglKeyStatus[i] = 1;
            return 1;
        }
        if (code == Keys[i].upcode) {
            vglKeyStatus[i] = 0;
            return 1;
        }
    }
    return 0;
}

}  // namespace

int16_t vglTrapKeys() {
    for (auto& held : vglKeyStatus) held = 0;
    // Num Lock goes off while the trap is in, so that keypad 8, 2, 4 and 6
    // act as the arrows whose codes they share; it is put back afterwards.
    NumLock = (pcBiosKbdFlags & PC_KBD_NUM_LOCK) ? 1 : 0;
    pcBiosKbdFlags &= uint8_t(~PC_KBD_NUM_LOCK);
    pcSetScanTap(trapCode);
    pcSetBreakIgnored(1);
    return 0;
}

int16_t vglReleaseKeys() {
    pcSetScanTap(nullptr);
    pcSetBreakIgnored(0);
    if (NumLock) pcBiosKbdFlags |= PC_KBD_NUM_LOCK;
    return 0;
}
