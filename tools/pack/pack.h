// SPDX-License-Identifier: MIT
// readfile-pack's work: an author's folder (a package.ini whose file names
// may be long, documents in UTF-8, pictures as PNG, JPEG or GIF of any
// size) made into a package the reader opens as it is.
#pragma once

#include <cstdio>
#include <string>

struct PackJob {
    std::string source;    // the author's folder: only read
    std::string out;       // the package folder to make
    bool replace = false;  // OUT may hold an earlier package, replaced whole
};

// Makes the package. Prints a line for each file written, saying what was
// changed, to `report`; each problem to `problems` as FILE:LINE: error|warning:
// text. On an error nothing is left of OUT's making. Returns 0, or 1 when
// there was an error.
int packFolder(const PackJob& job, std::FILE* report, std::FILE* problems);
