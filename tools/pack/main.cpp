// SPDX-License-Identifier: MIT
// readfile-pack: makes a package the reader opens from an author's folder.
//
//   readfile-pack [--replace] SOURCE_DIR OUT_DIR
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/pack/pack.h"

#ifndef READFILE_VERSION
#error "READFILE_VERSION must be defined"
#endif

namespace {

// Exit statuses: 0 made, 1 the folder cannot be made into a package, 64 a
// bad command line (as the other programs say it).
constexpr int kBadCommandLine = 64;

// The sizes are written out by hand here, while the conversion takes its own from constants such
// as kDocumentWidth; change both together.
const char kUsage[] =
    "Usage: readfile-pack [--replace] SOURCE_DIR OUT_DIR\n"
    "Makes the package OUT_DIR from an author's folder: its package.ini (file names\n"
    "may be long), documents in UTF-8 and pictures in PNG, JPEG or GIF. Documents\n"
    "become code page 437 text with CR LF, wrapped to 78 columns and split in parts\n"
    "the reader's line pool holds; pictures become 320x200 GIFs of 256 colours;\n"
    "every file gets a DOS name. SOURCE_DIR is only read; OUT_DIR appears whole\n"
    "or not at all.\n"
    "\n"
    "  --replace   OUT_DIR may hold an earlier package: it is replaced whole\n"
    "  --help      print this and exit\n"
    "  --version   print the version and exit\n";

// Returns the exit status, so that main can tell the fault and leave in one statement.
int badCommandLine(const std::string& what) {
    std::fprintf(stderr, "readfile-pack: %s (try readfile-pack --help)\n", what.c_str());
    return kBadCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
    PackJob job;
    std::vector<std::string> folders;
    // Options may stand before, between or after the folders. --help and --version end the run as
    // soon as they are met, even with no folders given.
    for (int k = 1; k < argc; k++) {
        const std::string arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("readfile-pack %s\nCopyright 2026 the readfile authors. MIT licence.\n", READFILE_VERSION);
            return 0;
        }
        // A lone "-" counts as a folder name. A folder whose name starts with a dash has to be
        // given as ./-name.
        if (arg == "--replace") job.replace = true;
        else if (arg.size() > 1 && arg[0] == '-') return badCommandLine("unknown option " + arg);
        else folders.push_back(arg);
    }
    if (folders.size() != 2) return badCommandLine("give SOURCE_DIR and OUT_DIR");
    job.source = folders[0];
    job.out = folders[1];
    // The report goes to standard output and faults to standard error, so either can be redirected
    // alone. The result, 0 or 1, is the exit status.
    return packFolder(job, stdout, stderr);
}
