// SPDX-License-Identifier: MIT
// Sharp scaling: an image blown up to any size with hard pixel edges.
//
// Each axis is scaled as if by nearest neighbour to the next whole multiple
// at least as large as the output and then linearly down to it, so that an
// output pixel is one source pixel, or a blend of two neighbours where it
// straddles the edge between them.
#pragma once

#include <cstdint>

struct WindowRows {
    int top, bottom;  // output rows, bottom exclusive
};

// Scales the 0x00RRGGBB image src (sw x sh) to dst (dw x dh, dstPitch pixels
// a row), but only the output rows that source rows top to bottom
// (exclusive) show in; returns those output rows.
WindowRows windowScale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, int dstPitch, int top,
                       int bottom);
