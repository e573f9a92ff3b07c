// SPDX-License-Identifier: MIT
// The DOS files of the web page: each fetched from the page's folder the
// first time the program opens it (page.js), then kept in memory for the
// rest of the visit. A name whose fetch failed is fetched again at its
// next open.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pc/hostfs.h"

// The page's side: the file's bytes in a block of the program's heap (the
// caller's from then on) and their count in `*size`, or null when it did
// not come. The program sleeps while it is fetched.
extern "C" uint8_t* webFetch(const char* name, size_t* size);

namespace {

struct Fetched {
    std::string name;
    const uint8_t* data;
    size_t size;
};
std::vector<Fetched> fetched;

// Open files, by handle: the file and the next byte's place in it.
struct Open {
    int file;  // -1: a free handle
    size_t at;
};
std::vector<Open> opened;

int fetchedIndex(const char* name) {
    for (size_t k = 0; k < fetched.size(); k++)
        if (fetched[k].name == name) return int(k);
    size_t size = 0;
    uint8_t* data = webFetch(name, &size);
    if (!data) return -1;
    fetched.push_back({name, data, size});
    return int(fetched.size() - 1);
}

}  // namespace

int pcHostOpen(const char* hostName) {
    const int file = fetchedIndex(hostName);
    if (file < 0) {
        errno = ENOENT;
        return -1;
    }
    size_t handle = 0;
    while (handle < opened.size() && opened[handle].file >= 0) handle++;
    if (handle == opened.size()) opened.push_back({});
    opened[handle] = {file, 0};
    return int(handle);
}

size_t pcHostRead(int handle, void* dst, size_t n) {
    Open& o = opened[size_t(handle)];
    const Fetched& f = fetched[size_t(o.file)];
    const size_t take = std::min(n, f.size - o.at);
    std::memcpy(dst, f.data + o.at, take);
    o.at += take;
    return take;
}

void pcHostClose(int handle) { opened[size_t(handle)].file = -1; }

bool pcHostEntries(PcHostEntry each, void* context) {
    for (const Fetched& f : fetched)
        if (!each(f.name.c_str(), context)) break;
    return true;
}
