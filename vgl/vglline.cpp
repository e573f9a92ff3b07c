// SPDX-License-Identifier: MIT
// Lines by the integer decision rule. The end point is never drawn, so a
// line draws max(|dx|, |dy|) pixels, and a line and its reverse need not
// cover the same pixels.
#include <cstdlib>

#include "vgl/vgl.h"

int16_t vglLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c) {
    // Plain ints: the doubled distances of far-apart ends do not fit 16 bits.
    int dx = x2 - x1, dy = y2 - y1;
    int ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int x = x1, y = y1;
    if (ax > ay) {  // more horizontal than vertical: one pixel per column
        int d = ay - ax / 2;
        while (x != x2) {
            vglPutPel(int16_t(x), int16_t(y), c);
            if (d >= 0) {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
        }
    } else {  // steep, diagonal or a single point: one pixel per row
        int d = ax - ay / 2;
        while (y != y2) {
            vglPutPel(int16_t(x), int16_t(y), c);
            if (d >= 0) {
                x += sx;
                d -= ay;
            }
            y += sy;
            d += ax;
        }
    }
    return 0;
}
