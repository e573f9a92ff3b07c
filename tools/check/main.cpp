// SPDX-License-Identifier: MIT
// readfile-check: says what the reader will trip on in a package folder, in
// a compiler's FILE:LINE: form, so that an editor jumps to each place.
//
//   readfile-check [PACKAGE_DIR]
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/check/check.h"

namespace {

const char kUsage[] =
    "Usage: readfile-check [PACKAGE_DIR]\n"
    "Checks a package as readfile would meet it: its package.ini, every file it\n"
    "names (by the DOS name the reader opens), documents against the line pool\n"
    "and the screen, pictures against the GIF reader, and files nothing uses.\n"
    "Prints each problem as FILE:LINE: error|warning: text, then a summary.\n\n"
    "  PACKAGE_DIR  the package's folder (default: the current directory)\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n\n"
    "Exit status: 0 when there is no error (warnings allowed), 1 when there is\n"
    "one, 64 for a bad command line or a folder that cannot be opened.\n"
    "See readfile-check(1) and package.ini(5).\n";

// Returns the exit status instead of exiting, so main can end with a single return of this call.
// The complaint goes to stderr, whereas --help prints to stdout and counts as success.
int usage(const char* what, const char* arg = "") {
    std::fprintf(stderr, "readfile-check: %s%s (try readfile-check --help)\n", what, arg);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = nullptr;
    // Arguments are judged strictly in order and the first decisive one ends the run: with "a b
    // --help", b is refused before --help is looked at.
    for (int k = 1; k < argc; k++) {
        const char* arg = argv[k];
        if (!std::strcmp(arg, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(arg, "--version")) {
            std::printf("readfile-check %s\n", READFILE_VERSION);
            return 0;
        }
        // A lone "-" has no second character, so it passes as a folder name.
        if (arg[0] == '-' && arg[1]) return usage("unknown option ", arg);
        if (folder) return usage("only one PACKAGE_DIR can be checked");
        folder = arg;
    }
    if (!folder) folder = ".";
    struct stat st;
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) {
        // stat runs again here to choose the wording: if it fails, errno is fresh for strerror; if
        // it succeeds, the path exists but is something other than a folder.
        std::fprintf(stderr, "readfile-check: cannot open %s: %s\n", folder,
                     stat(folder, &st) != 0 ? std::strerror(errno) : "not a folder");
        return 64;
    }
    std::vector<CheckMessage> messages;
    const int errors = checkPackage(folder, messages);
    for (const CheckMessage& m : messages) std::printf("%s\n", checkLine(m).c_str());
    // The returned count covers the error messages in the list, so the rest are warnings: 5
    // messages with 2 errors leave 3.
    const size_t warnings = messages.size() - size_t(errors);
    std::printf("readfile-check: %s: %d error%s, %zu warning%s\n", folder, errors, errors == 1 ? "" : "s", warnings,
                warnings == 1 ? "" : "s");
    // The count itself would not do as a status, because the system keeps only its low 8 bits: 256
    // errors would read as 0.
    return errors ? 1 : 0;
}
