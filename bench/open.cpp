// SPDX-License-Identifier: MIT
// Opening a package file by its DOS name: the machine's open, read and close
// of a plate as the program spells it and in another letter case, against
// the host's plain open, read and close of the same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "pc/machine.h"

namespace {

void enterPackage() {
    static bool entered;
    if (!entered && chdir(READFILE_PACKAGE_DIR) != 0) std::abort();
    entered = true;
}

// Opens `name` through the machine and reads it to its end.
void readThroughMachine(benchmark::State& state, const char* name) {
    enterPackage();
    static uint8_t buf[65536];
    for (auto _ : state) {
        PcFile* f = pcOpen(name, 0);
        if (!f) {
            state.SkipWithError("no such plate");
            break;
        }
        size_t n;
        while ((n = pcRead(f, buf, sizeof buf)) != 0) benchmark::DoNotOptimize(n);
        pcClose(f);
    }
}

void BM_OpenPlateAsSpelt(benchmark::State& state) { readThroughMachine(state, "plate1.pic"); }
BENCHMARK(BM_OpenPlateAsSpelt);

// Another case: the directory has to be searched.
void BM_OpenPlateOtherCase(benchmark::State& state) { readThroughMachine(state, "PLATE1.PIC"); }
BENCHMARK(BM_OpenPlateOtherCase);

// The peer: the host's own calls, no DOS name rules.
void BM_HostOpenRead(benchmark::State& state) {
    enterPackage();
    static uint8_t buf[65536];
    for (auto _ : state) {
        int fd = open("plate1.pic", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("no such plate");
            break;
        }
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) benchmark::DoNotOptimize(n);
        close(fd);
    }
}
BENCHMARK(BM_HostOpenRead);

}  // namespace

BENCHMARK_MAIN();
