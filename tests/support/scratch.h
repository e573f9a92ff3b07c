// SPDX-License-Identifier: MIT
// Scratch directories for the tests, the fuzz targets and the benchmarks.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace harness {

// A directory of its own under /tmp, removed with everything in it. `path`
// is empty when it could not be made.
struct Scratch {
    std::string path;
    explicit Scratch(const char* name) {
        std::string tmpl = std::string("/tmp/readfile-") + name + "-XXXXXX";
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~Scratch() {
        std::error_code ignored;  // a file the test could not remove stays; nothing to do about it here
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

// A scratch directory that is the current one while it lives: the machine
// opens every file from the current directory, as DOS did.
struct ScratchCwd : Scratch {
    char old[PATH_MAX] = {};
    explicit ScratchCwd(const char* name) : Scratch(name) {
        if (!getcwd(old, sizeof old) || path.empty() || chdir(path.c_str()) != 0) path.clear();
    }
    ~ScratchCwd() {
        if (old[0] && chdir(old) != 0) std::abort();  // later tests would run in a removed directory
    }
};

// For a process that works in one scratch directory until it exits (a fuzz
// target, its replay, a benchmark): enters it now; it is removed when the process exits.
inline void enterScratchUntilExit(const char* name) {
    static ScratchCwd dir(name);
    if (dir.path.empty()) std::abort();
}

}  // namespace harness
