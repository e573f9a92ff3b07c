// SPDX-License-Identifier: MIT
// Fuzzes Getfile: the input is a document, loaded into the line pool twice,
// once whole and once into a pool whose entries stop early (as after a heap
// that could not give every buffer). Each load is checked against a plain
// model of the loader, and every line past the count must keep what it held.
// The pool buffers are heap blocks of exactly 86 bytes, so AddressSanitizer
// sees any write past a line.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scratch.h"
#include "list/list.h"

namespace {

constexpr char kMark = '#';

void check(bool ok) {
    if (!ok) std::abort();
}

// The loader's rules, one byte at a time: CR dropped, 1Ah ends the file, NUL
// dropped, a line stored at its newline or cut when 86 bytes are gathered,
// and a line that would not fit with its terminator cut to 84 bytes.
std::vector<std::string> model(const uint8_t* data, size_t size, size_t capacity) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t k = 0; k < size && lines.size() < capacity; k++) {
        char c = char(data[k]);
        if (c == 0x1A) break;
        if (c == '\r' || c == 0) continue;
        line += c;
        if (c == '\n' || line.size() == LIST_LINE_BUFFER) {
            if (line.size() > 85) line = line.substr(0, 84) + '\n';
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

char marked[LIST_LINE_BUFFER];

void markPool() {
    for (int k = 0; k < MaxFileSize; k++) std::memcpy(filebuf[k], marked, LIST_LINE_BUFFER);
}

void load(const uint8_t* data, size_t size, size_t capacity) {
    char* pool[LIST_POOL_LINES] = {};
    for (size_t k = 0; k < capacity; k++) pool[k] = filebuf[k];
    markPool();
    int16_t n = Getfile(pool, "FUZZ.TXT");
    std::vector<std::string> want = model(data, size, capacity);
    check(size_t(n) == want.size());
    for (size_t k = 0; k < want.size(); k++) check(want[k] == pool[k]);
    for (int k = n; k < MaxFileSize; k++) check(std::memcmp(filebuf[k], marked, LIST_LINE_BUFFER) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch("getfile-fuzz");
    load_filebuf();
    std::memset(marked, kMark, LIST_LINE_BUFFER);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("FUZZ.TXT", data, size);
    load(data, size, LIST_POOL_LINES);
    // A pool cut short somewhere from its first entry to its last.
    size_t sum = 0;
    for (size_t k = 0; k < size; k++) sum += data[k];
    load(data, size, sum % 551);
    return 0;
}
