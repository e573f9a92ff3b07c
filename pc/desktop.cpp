// Entry of the desktop executables: the window when a display answers, else
// the terminal when there is one; READFILE_FRONTEND=window|terminal forces one.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/frontend.h"
#include "pc/host.h"
#include "pc/program.h"

#undef main

namespace {
int startFrontEnd() {
    const char* forced = std::getenv("READFILE_FRONTEND");
    if (forced && *forced) {
        if (!std::strcmp(forced, "window")) return pcWindowStart();
        if (!std::strcmp(forced, "terminal")) return pcTerminalStart();
        std::fprintf(stderr, "readfile: READFILE_FRONTEND must be window or terminal, not '%s'\n", forced);
        return 1;
    }
    if (pcWindowStart() == 0) return 0;
    return pcTerminalStart();
}
}  // namespace

int main(int argc, char** argv) {
    pcReset();  // power on: text mode
    if (startFrontEnd() != 0) return 1;
    pcExit(pcProgramMain(argc, argv));
}
