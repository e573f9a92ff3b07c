// SPDX-License-Identifier: MIT
// The command line of the executables, parsed before the program runs (the
// program's own main never sees it): --help, --version, the front end, and
// the folder the emulated PC runs in.
#pragma once

#include <string>
#include <vector>

#include "pc/machine.h"  // the exit statuses

// What an executable says about itself. Each executable of the tree defines
// pcAbout; a program of one's own that does not gets a plain default (its
// command's name, and the current directory as its folder).
struct PcAbout {
    const char* name;     // the command, for messages and --help; null: the command's own
    const char* summary;  // one line for --help
    const char* folder;   // the folder argument's name in --help, or null when it takes none
    const char* marker;   // files (blank-separated) one of which marks a folder the program runs in, or null
    const char* bundled;  // the bundled folder's name under share/readfile, or null
    const char* keys;     // what --help says after the options
};
extern const PcAbout pcAbout;

// pcAbout with its name filled in: the command's own when pcAbout has none,
// else pcAbout's followed by `suffix` ("-headless" for the headless kind).
PcAbout pcAboutThis(const char* suffix);

enum PcFrontEnd { PC_FRONTEND_AUTO, PC_FRONTEND_WINDOW, PC_FRONTEND_TERMINAL };

struct PcCommandLine {
    PcFrontEnd frontEnd = PC_FRONTEND_AUTO;
    std::string folder;  // as given, or empty
    int programFirst = 0;  // argv[programFirst] on are the program's own arguments
};

constexpr int PC_GO_ON = -1;

// The desktop executables' command line:
//   NAME [--frontend window|terminal] [--help] [--version] [FOLDER] [-- ARG...]
// READFILE_FRONTEND stands for --frontend when the option is absent. The
// program's own arguments are those after `--`; an executable that opens
// no folder also takes its first argument that is not an option, and all
// after it, as the program's. Returns PC_GO_ON, or the status to exit
// with: 0 after --help or --version (printed on stdout), PC_EXIT_USAGE
// after one line on stderr.
int pcParseDesktop(const PcAbout& about, int argc, char** argv, PcCommandLine& line);

// Where the options of an executable whose every option takes a value end:
// the index of the `--` that stands in an option's place, or argc.
int pcValuedOptionsEnd(int argc, char** argv);

// --help and --version for an executable whose other options are parsed
// elsewhere, where every option takes a value; `usage` is its help text.
// argc counts the options only (pcValuedOptionsEnd).
int pcParseInfo(const PcAbout& about, const char* usage, int argc, char** argv);

// The program's argv: argv[0], then argv[first] to argv[argc - 1], each
// as it came (any length, any bytes), then a null pointer.
std::vector<char*> pcProgramArguments(int argc, char** argv, int first);

// Makes the emulated PC's DOS folder `given` when it is not empty; else the
// current directory when it holds the marker file; else the bundled folder
// beside the executable; else the current directory. The process's own
// current directory is never changed. Returns PC_GO_ON, or PC_EXIT_USAGE
// with one line on stderr when `given` cannot be opened as a folder.
int pcEnterFolder(const PcAbout& about, const std::string& given);

// `path` (relative to the folder of the running executable, which need not
// be where it was built or installed: an installed tree can move) made
// absolute; empty when the executable cannot be found.
std::string pcBesideExecutable(const std::string& path);

// The bundled folder `name`, beside the executable as installed or built.
std::string pcBundledFolder(const char* name);
