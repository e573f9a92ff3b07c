// SPDX-License-Identifier: MIT
// A tiny program for testing the headless front end on its own: echoes keys
// into the text page until 'q', which ends with status 7.
#include "pc/program.h"

#include "console/console.h"
#include "pc/entry/commandline.h"
#include "pc/machine.h"

const PcAbout pcAbout = {"probe", "Echoes keys.", nullptr, "probe.txt", "probe", ""};

int main(int, char**) {
    uint8_t grey[3] = {10, 20, 30};
    pcWaitRetrace();
    pcLoadDac(7, 1, grey);
    pcClose(pcOpen("probe.txt", 1));
    conPuts("probe\a");
    for (;;) {
        while (!conKeyWaiting()) {
        }
        int c = conReadKey();
        if (c == 'q') return 7;
        conPrintf(" %d", c);
    }
}
