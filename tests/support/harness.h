// SPDX-License-Identifier: MIT
// Running the whole program through readfile-headless in tests: one run
// with its dumps read back, and the dumps' forms.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "tests/support/scratch.h"

namespace harness {

inline std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one run left: its exit status and the text, attribute and log dumps.
struct Outcome {
    int status = -1;
    std::vector<std::string> text, attrs, log;
};

// Runs the program in `dir` on `keys`, dumping into `work`; `extra` holds
// further harness options.
inline Outcome run(const std::string& dir, const std::string& keys, const std::string& work,
                   const std::string& extra = "") {
    std::string cmd = std::string("'") + HEADLESS + "' --dir '" + dir + "' --keys '" + keys + "' --text '" + work +
                      "/text' --attrs '" + work + "/attrs' --log '" + work + "/log' " + extra + " 2>/dev/null";
    Outcome r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.text = lines(work + "/text");
    r.attrs = lines(work + "/attrs");
    r.log = lines(work + "/log");
    return r;
}

// The attribute of the cell at 1-based (col, row), as two hex digits.
inline std::string attrAt(const Outcome& r, int col, int row) {
    return r.attrs.at(size_t(row - 1)).substr(size_t(col - 1) * 2, 2);
}

// Code page 437 text as the text dump shows it.
inline std::string utf8(const char* text) {
    std::string out;
    char bytes[4];
    for (; *text; text++) out.append(bytes, pcCp437Utf8(uint8_t(*text), bytes));
    return out;
}

}  // namespace harness
