// SPDX-License-Identifier: MIT
#include "pc/program.h"  // first: the machine starts before main and ends after it
#include "pc/machine.h"
#include "vgl/vgl.h"

int main(int, char**) {
    static int8_t grey[768];
    for (int j = 0; j < 768; j++) grey[j] = int8_t(j / 12);  // colour k: grey k / 4
    vglInit();
    vglBlack();
    for (int16_t y = 0; y < 200; y++) vglHLine(y, 0, 320, y);  // row y in colour y
    vglFadeIn(grey);
    pcReadKey();
    vglFadeOut(grey);
    vglTerm();
    return 0;
}
