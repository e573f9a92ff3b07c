// SPDX-License-Identifier: MIT
// What reading the package's catalogue adds to the start, and readfile-check
// on the bundled package: the catalogue from the bundled package's own
// package.ini (and its intro page), from the compiled-in one in a folder
// without it, and the manifest's reader alone. The start had none of this
// before; its budget is 1 ms, readfile-check's 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "readfile/catalogue.h"
#include "tests/support/scratch.h"
#include "tools/check/check.h"

namespace {

void BM_CatalogueFromPackageIni(benchmark::State& state) {
    pcSetDosDirectory(READFILE_PACKAGE_DIR);
    for (auto _ : state) benchmark::DoNotOptimize(Read_catalogue());
}
BENCHMARK(BM_CatalogueFromPackageIni)->Unit(benchmark::kMicrosecond);

void BM_CatalogueCompiledIn(benchmark::State& state) {
    harness::Scratch work("bench-catalogue");
    const std::string bare = work.path + "/bare";
    std::filesystem::copy(READFILE_PACKAGE_DIR, bare);
    std::filesystem::remove(bare + "/package.ini");
    pcSetDosDirectory(bare.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(Read_catalogue());
}
BENCHMARK(BM_CatalogueCompiledIn)->Unit(benchmark::kMicrosecond);

void BM_ParseManifest(benchmark::State& state) {
    for (auto _ : state) {
        Manifest m;
        std::vector<ManifestError> errors;
        benchmark::DoNotOptimize(parseManifest(CatalogueManifest, CatalogueManifestSize, m, errors));
    }
}
BENCHMARK(BM_ParseManifest)->Unit(benchmark::kMicrosecond);

void BM_CheckBundledPackage(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<CheckMessage> out;
        benchmark::DoNotOptimize(checkPackage(READFILE_PACKAGE_DIR, out));
    }
}
BENCHMARK(BM_CheckBundledPackage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
