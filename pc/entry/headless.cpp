// SPDX-License-Identifier: MIT
// Entry of readfile-headless and its kind: the program on the headless
// machine, for tests and screenshots.
#include <cstdio>
#include <string>

#include "pc/entry/commandline.h"
#include "pc/headless/headless.h"
#include "pc/host.h"
#include "pc/program.h"

#undef main

namespace {

const char kUsage[] =
    "Usage: %s [--dir DIR] [--keys \"KEY KEY ...\"] [--heap BYTES]\n"
    "       [--text FILE] [--attrs FILE] [--png FILE] [--vram FILE] [--dac FILE]\n"
    "       [--log FILE] [-- ARG...]\n"
    "       %s --help | --version\n"
    "Runs the program with scripted keys and virtual time, and dumps what the\n"
    "machine shows when the run ends.\n\n"
    "  --dir DIR      the folder to open (default: the current directory when it\n"
    "                 holds the program's files, else the ones installed with it)\n"
    "  --keys KEYS    key presses: Enter Esc Space Tab Backspace Up Down Left Right\n"
    "                 Home End PgUp PgDn Ins Del CtrlHome CtrlEnd CtrlPgUp CtrlPgDn\n"
    "                 CtrlLeft CtrlRight F1..F12 CtrlA..CtrlZ CtrlBreak, a\n"
    "                 printable character for itself, or scan:HH for one raw\n"
    "                 scan code; tap:COL,ROW a tap on a cell, scroll:N (or -N)\n"
    "                 lines\n"
    "  --heap BYTES   the size of the program's heap (default: unlimited)\n"
    "  --text FILE    the text page as UTF-8;  --attrs FILE  its attributes in hex\n"
    "  --png FILE     the screen as a picture; --vram FILE, --dac FILE  raw memory\n"
    "  --log FILE     one line per machine event\n"
    "  -- ARG...      the program's own arguments, as they are\n\n"
    "Exit status: the program's own (0, or 2 when a picture finds no heap), 130\n"
    "after CtrlC or CtrlBreak, 100 when the program waits for a key after the\n"
    "script is used up, 64 for a bad option or key token or a --dir that cannot\n"
    "be entered, 65 for a package.ini that cannot make its menus, 66 for a\n"
    "folder that holds no package, 101 when a dump or the log cannot be written.\n";

}  // namespace

int main(int argc, char** argv) {
    pcReset();  // power on: text mode, before anything is logged
    const PcAbout about = pcAboutThis("-headless");
    char usage[sizeof kUsage + 128];
    std::snprintf(usage, sizeof usage, kUsage, about.name, about.name);
    const int optionsEnd = pcValuedOptionsEnd(argc, argv);
    if (int status = pcParseInfo(about, usage, optionsEnd, argv); status != PC_GO_ON) return status;
    HeadlessOptions options;
    std::string error;
    if (!headlessParse(optionsEnd, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", about.name, error.c_str());
        return PC_EXIT_USAGE;
    }
    if (options.dir.empty()) pcEnterFolder(about, "");
    if (int status = headlessStart(options, error)) {
        std::fprintf(stderr, "%s: %s\n", about.name, error.c_str());
        return status;
    }
    if (int refused = pcProgramPrepare()) return refused;
    std::vector<char*> programArgs = pcProgramArguments(argc, argv, optionsEnd + 1);
    pcExit(pcProgramMain(int(programArgs.size()) - 1, programArgs.data()));
}
