// SPDX-License-Identifier: MIT
// bench_gif_decode FILE COUNT: decodes FILE from memory COUNT times into a
// 64,000-byte screen, for counting instructions and branch misses per decode
// under callgrind or perf (bench/gif.sh).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "vgl/vglgifmem.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_gif_decode FILE COUNT\n");
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in || bytes.empty()) {
        std::fprintf(stderr, "bench_gif_decode: cannot read %s\n", argv[1]);
        return 1;
    }
    static uint8_t screen[64000];
    for (long k = std::atol(argv[2]); k > 0; k--) {
        if (vglGifMemory(bytes.data(), bytes.size(), screen, nullptr, nullptr, nullptr) != 1) {
            std::fprintf(stderr, "bench_gif_decode: %s does not decode\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
