// SPDX-License-Identifier: MIT
// The keys the program reads, as conReadKeyCode gives them: a character, or
// an extended key's scan code times 256.
#pragma once

enum {
    KEY_CTRL_F = 0x0006,
    KEY_BACKSPACE = 0x0008,
    KEY_ENTER = 0x000D,
    KEY_ESCAPE = 0x001B,
    KEY_SPACE = 0x0020,
    KEY_F3 = 0x3D00,
    KEY_UP = 0x4800,
    KEY_PAGE_UP = 0x4900,
    KEY_DOWN = 0x5000,
    KEY_PAGE_DOWN = 0x5100,
    KEY_CTRL_END = 0x7500,
    KEY_CTRL_PAGE_DOWN = 0x7600,
    KEY_CTRL_HOME = 0x7700,
    KEY_CTRL_PAGE_UP = 0x8400,
};
