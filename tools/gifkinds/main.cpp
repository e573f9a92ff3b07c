// SPDX-License-Identifier: MIT
// gifkinds: writes the synthetic pictures the GIF benchmark measures, for a
// look at them or for other decoders.
//
//   gifkinds KIND OUT.gif      KIND: dithered, plasma, noiseclr
#include <cstdio>
#include <string>

#include "tools/gifkinds/kinds.h"

int main(int argc, char** argv) {
    gifkinds::Bytes bytes = argc == 3 ? gifkinds::make(argv[1]) : gifkinds::Bytes();
    if (bytes.empty()) {
        std::fprintf(stderr, "usage: gifkinds KIND OUT.gif\nKIND:");
        for (const std::string& name : gifkinds::names()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 64;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
