// SPDX-License-Identifier: MIT
// Entry of the web pages: the program on the page's machine.
#include "pc/host.h"
#include "pc/program.h"
#include "pc/web/web.h"

#undef main

int main(int argc, char** argv) {
    pcReset();  // power on: text mode
    pcWebStart();
    pcExit(pcProgramMain(argc, argv));
}
