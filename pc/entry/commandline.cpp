// SPDX-License-Identifier: MIT
#include "pc/entry/commandline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/machine.h"

// Set once, in the top-level CMakeLists.txt.
#ifndef READFILE_VERSION
#error "READFILE_VERSION must be defined"
#endif
// The installed data folder as seen from the folder of the executables.
#ifndef READFILE_DATA_FROM_BIN
#error "READFILE_DATA_FROM_BIN must be defined"
#endif

namespace {

int usageError(const PcAbout& about, const std::string& what) {
    std::fprintf(stderr, "%s: %s (try %s --help)\n", about.name, what.c_str(), about.name);
    return PC_EXIT_USAGE;
}

void printHelp(const PcAbout& about) {
    // One line of 79 columns at most: with a folder, the program's own
    // arguments are in the list below only.
    std::printf("Usage: %s [--frontend window|terminal] [--help] [--version] %s%s%s\n%s\n\n", about.name,
                about.folder ? "[" : "[-- ARG...]", about.folder ? about.folder : "", about.folder ? "]" : "",
                about.summary);
    if (about.folder) {
        std::string markers = about.marker ? about.marker : "";
        for (size_t k = markers.find(' '); k != std::string::npos; k = markers.find(' ', k + 4)) markers.replace(k, 1, " or ");
        std::printf("  %-20s the folder to open (default: the current directory\n"
                    "  %-20s when it holds %s,\n"
                    "  %-20s else the one installed)\n",
                    about.folder, "", markers.c_str(), "");
    }
    std::printf("  --frontend window    show it in a window\n"
                "  --frontend terminal  show it in this terminal (default: a window when a\n"
                "                       display answers, else the terminal; the variable\n"
                "                       READFILE_FRONTEND=window|terminal does the same)\n"
                "  --help               print this help and exit\n"
                "  --version            print the version and exit\n"
                "  -- ARG...            the program's own arguments, as they are\n\n%s",
                about.keys);
}

bool parseFrontEnd(const char* value, PcFrontEnd& out) {
    if (!std::strcmp(value, "window")) out = PC_FRONTEND_WINDOW;
    else if (!std::strcmp(value, "terminal")) out = PC_FRONTEND_TERMINAL;
    else return false;
    return true;
}

// The licence line: an executable with a bundled package names the
// package's licence too.
int printVersion(const PcAbout& about) {
    std::printf("%s %s\n", about.name, READFILE_VERSION);
    std::printf("Copyright 2026 the readfile authors. MIT licence%s.\n",
                about.bundled ? "; the bundled package's documents and pictures: CC BY 4.0" : "");
    return 0;
}

}  // namespace

int pcParseDesktop(const PcAbout& about, int argc, char** argv, PcCommandLine& line) {
    bool frontEndGiven = false;
    line.programFirst = argc;
    for (int k = 1; k < argc; k++) {
        const std::string arg = argv[k];
        if (arg == "--") {
            line.programFirst = k + 1;
            break;
        } else if (arg.empty() || arg[0] != '-' || arg == "-") {
            if (!about.folder) {
                return usageError(about, "unexpected argument '" + arg + "'; the program's own go after --");
            }
            if (!line.folder.empty()) return usageError(about, "only one " + std::string(about.folder) + " can be opened");
            line.folder = arg;
        } else if (arg == "--help" || arg == "-h") {
            printHelp(about);
            return 0;
        } else if (arg == "--version") {
            return printVersion(about);
        } else if (arg == "--frontend" || arg.rfind("--frontend=", 0) == 0) {
            const bool joined = arg.size() > 10;  // --frontend=VALUE
            if (!joined && k + 1 >= argc) return usageError(about, "--frontend needs window or terminal");
            const char* value = joined ? argv[k] + 11 : argv[++k];
            if (!parseFrontEnd(value, line.frontEnd)) {
                return usageError(about, "--frontend takes window or terminal, not '" + std::string(value) + "'");
            }
            frontEndGiven = true;
        } else {
            return usageError(about, "unknown option " + arg);
        }
    }
    const char* forced = std::getenv("READFILE_FRONTEND");
    if (!frontEndGiven && forced && *forced && !parseFrontEnd(forced, line.frontEnd)) {
        return usageError(about, "READFILE_FRONTEND must be window or terminal, not '" + std::string(forced) + "'");
    }
    return PC_GO_ON;
}

int pcValuedOptionsEnd(int argc, char** argv) {
    for (int k = 1; k < argc; k += 2)
        if (!std::strcmp(argv[k], "--")) return k;
    return argc;
}

std::vector<char*> pcProgramArguments(int argc, char** argv, int first) {
    std::vector<char*> args = {argv[0]};
    if (first < argc) args.insert(args.end(), argv + first, argv + argc);
    args.push_back(nullptr);
    return args;
}

int pcParseInfo(const PcAbout& about, const char* usage, int argc, char** argv) {
    // Every option takes a value, so options stand at odd positions.
    for (int k = 1; k < argc; k += 2) {
        if (!std::strcmp(argv[k], "--help") || !std::strcmp(argv[k], "-h")) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[k], "--version")) return printVersion(about);
    }
    return PC_GO_ON;
}

std::string pcBesideExecutable(const std::string& path) {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string dir(exe, size_t(n));
    dir.erase(dir.rfind('/') + 1);
    return dir + path;
}

std::string pcBundledFolder(const char* name) {
    return pcBesideExecutable(std::string(READFILE_DATA_FROM_BIN) + "/" + name);
}

int pcEnterFolder(const PcAbout& about, const std::string& given) {
    if (!given.empty()) {
        struct stat st;
        const char* why = nullptr;
        if (stat(given.c_str(), &st) != 0) why = std::strerror(errno);
        else if (!S_ISDIR(st.st_mode)) why = "not a folder";
        else if (access(given.c_str(), R_OK | X_OK) != 0 || pcSetDosDirectory(given.c_str()) != 0) {
            why = std::strerror(errno);
        }
        if (why) {
            std::fprintf(stderr, "%s: cannot open %s: %s\n", about.name, given.c_str(), why);
            return PC_EXIT_USAGE;
        }
        return PC_GO_ON;
    }
    // A folder holds a package when the program would find one of its
    // markers there, by the same DOS name rules the program opens it with.
    auto holdsMarker = [&] {
        if (!about.marker) return true;
        const std::string markers = about.marker;
        for (size_t k = 0; k < markers.size();) {
            const size_t end = std::min(markers.find(' ', k), markers.size());
            PcFile* f = pcOpen(markers.substr(k, end - k).c_str(), 0);
            if (f) pcClose(f);
            if (f) return true;
            k = end + 1;
        }
        return false;
    };
    if (pcSetDosDirectory(".") == 0 && holdsMarker()) return PC_GO_ON;
    const std::string bundled = about.bundled ? pcBundledFolder(about.bundled) : "";
    if (!bundled.empty() && pcSetDosDirectory(bundled.c_str()) == 0) return PC_GO_ON;
    pcSetDosDirectory(".");  // nothing better: the program shows what it finds here
    return PC_GO_ON;
}

PcAbout pcAboutThis(const char* suffix) {
    static std::string name;
    PcAbout about = pcAbout;
    name = about.name ? std::string(about.name) + suffix : program_invocation_short_name;
    about.name = name.c_str();
    return about;
}
