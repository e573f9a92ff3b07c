// SPDX-License-Identifier: MIT
// The document line pool and its loader.
//
// The pool is 550 heap buffers of 86 bytes, one per line. A stored line is
// the file's own bytes ending in a newline and a terminator, at most 85 bytes
// before the terminator, so every line fits its buffer.
#include <cstring>

#include "list/list.h"
#include "pc/machine.h"

int16_t MaxFileSize = LIST_POOL_LINES;
char* filebuf[LIST_POOL_LINES];

namespace {

constexpr size_t kLongestLine = LIST_LINE_BUFFER - 1;  // newline included, terminator not
constexpr size_t kCutAt = LIST_LINE_BUFFER;            // bytes gathered that force a cut
constexpr size_t kKeptOfCut = LIST_LINE_BUFFER - 2;    // text bytes a cut line keeps
// The most of a file the loader reads. A full pool of 86-byte cut lines with
// CR LF ends is under 50 KB; the rest leaves room for the NUL and CR bytes
// that take no room in the pool, while a file that is nothing but those,
// however large, costs a moment.
constexpr size_t kMostInput = 1 << 20;

// Ends the gathered text behind a newline at `length` and copies it into
// the pool line.
void store(char* line, char* gathered, size_t length) {
    gathered[length - 1] = '\n';
    gathered[length] = 0;
    std::memcpy(line, gathered, length + 1);
}

}  // namespace

// Entries whose allocation failed stay null, and the loader stores no line
// from the first null entry on.
int load_filebuf() {
    for (int k = 0; k < MaxFileSize; k++) filebuf[k] = static_cast<char*>(pcMalloc(LIST_LINE_BUFFER));
    return 0;
}

// The entries are cleared as well, so that a released pool is never written
// through and a second release frees nothing twice.
int Free_file() {
    for (int k = 0; k < MaxFileSize; k++) {
        pcFree(filebuf[k]);
        filebuf[k] = nullptr;
    }
    return 0;
}

int16_t Getfile(char** filebuf, const char* filename) {
    const int16_t n = Load_document(filebuf, filename);
    return n < 0 ? int16_t(0) : n;
}

int16_t Load_document(char** filebuf, const char* filename) {
    PcFile* f = pcOpen(filename, 1);  // DOS text: CR dropped, 1Ah ends the file
    if (!f) return -1;
    pcLimitRead(f, kMostInput);
    char gathered[LIST_LINE_BUFFER + 1];
    size_t length = 0;
    int16_t n = 0;
    for (int c; n < MaxFileSize && filebuf[n] && (c = pcGetc(f)) >= 0;) {
        if (c == 0) continue;  // NUL bytes are neither stored nor counted
        gathered[length++] = char(c);
        if (c == '\n') {
            // 85 text bytes and a newline would not leave room for the
            // terminator: such a line is cut like a longer one.
            store(filebuf[n++], gathered, length > kLongestLine ? kKeptOfCut + 1 : length);
            length = 0;
        } else if (length == kCutAt) {
            // Bytes 85 and 86 are lost; the next byte starts a new line.
            store(filebuf[n++], gathered, kKeptOfCut + 1);
            length = 0;
        }
    }
    pcClose(f);
    return n;
}

int initfilebuf(char** filebuf) {
    for (int k = 0; k < MaxFileSize; k++) {
        if (filebuf[k]) filebuf[k][0] = 0;
    }
    return 0;
}
