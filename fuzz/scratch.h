// SPDX-License-Identifier: MIT
// The fuzz targets hand their input to the readers as a file, as the program
// does: each process works in a scratch directory of its own (the machine
// opens names from the current directory), removed again when it exits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/support/scratch.h"

namespace fuzz {

// Enters a fresh scratch directory; call once, from LLVMFuzzerInitialize.
inline void enterScratch(const char* name) { harness::enterScratchUntilExit(name); }

// Writes the input as the file `name` in the scratch directory.
inline void writeInput(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
}

}  // namespace fuzz
