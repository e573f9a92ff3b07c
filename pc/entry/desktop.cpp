// SPDX-License-Identifier: MIT
// Entry of the desktop executables (readfile, vgldemo): the command line,
// the emulated PC's folder, then the window when a display answers, else
// the terminal; --frontend or READFILE_FRONTEND forces one.
#include <cstdio>
#include <string>

#include "pc/entry/commandline.h"
#include "pc/frontend.h"
#include "pc/host.h"
#include "pc/program.h"

#undef main

namespace {

int startFrontEnd(const PcAbout& about, PcFrontEnd choice) {
    std::string why;
    switch (choice) {
        case PC_FRONTEND_TERMINAL:
            return pcTerminalStart();
        case PC_FRONTEND_WINDOW:
            if (pcWindowStart(why, false) == 0) return 0;
            std::fprintf(stderr, "%s: %s\n", about.name, why.c_str());
            return PC_EXIT_NO_HOST;
        case PC_FRONTEND_AUTO:
            break;
    }
    // Falling back to the terminal is the ordinary case, not worth a word;
    // the reason there is no window matters only when there is no terminal
    // either (the terminal says why it cannot run), or when a display was
    // there but did not answer.
    const int window = pcWindowStart(why, true);
    if (window == 0) return 0;
    if (window == PC_DISPLAY_SILENT) std::fprintf(stderr, "%s: %s; using the terminal\n", about.name, why.c_str());
    if (pcTerminalStart() == 0) return 0;
    if (window != PC_DISPLAY_SILENT) std::fprintf(stderr, "%s: %s\n", about.name, why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    pcReset();  // power on: text mode
    const PcAbout about = pcAboutThis("");
    PcCommandLine line;
    int status = pcParseDesktop(about, argc, argv, line);
    if (status == PC_GO_ON) status = pcEnterFolder(about, line.folder);
    if (status != PC_GO_ON) return status;
    if (int refused = pcProgramPrepare()) return refused;
    if (startFrontEnd(about, line.frontEnd) != 0) return PC_EXIT_NO_HOST;
    std::vector<char*> programArgs = pcProgramArguments(argc, argv, line.programFirst);
    pcExit(pcProgramMain(int(programArgs.size()) - 1, programArgs.data()));
}
