// SPDX-License-Identifier: MIT
// What the vgldemo executables say about themselves on their command line
// (pc/entry/commandline.h).
#include "pc/entry/commandline.h"

const PcAbout pcAbout = {
    "vgldemo",
    "A tour of the vgl graphics library.",
    nullptr,
    "DEMO.FNT",
    "vgldemo",
    "Keys: the arrows steer the ship; Escape ends the demo.\n",
};
