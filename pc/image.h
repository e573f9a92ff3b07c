// SPDX-License-Identifier: MIT
// The display as pixels, for the front ends that draw pixels themselves (the
// window, the web page): rendered only when the machine's display changed,
// with the rows that differ from the image last shown.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/display.h"

struct PcImage {
    PcDisplay taken, shownDisplay;   // the display now, and when last rendered
    std::vector<uint32_t> rendered;  // room for the next rendering
    std::vector<uint32_t> shown;     // 0x00RRGGBB, width x height: the image last shown
    int width = 0, height = 0;
};

// Renders the display into `im->shown` when it changed since the last call,
// or whatever it shows when `all` is set. Returns 0 when there is nothing
// new to show; else 1, with [*top, *bottom) the rows that changed, and
// `*all` set when the whole image is new (asked for, or a new size).
int pcImageUpdate(PcImage* im, bool* all, int* top, int* bottom);
