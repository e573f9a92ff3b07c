// SPDX-License-Identifier: MIT
// Finding words: a search of the whole bundled package as Ctrl+F in a menu
// runs it (every document loaded into the pool and searched, the results
// menu drawn and left), against only reading the same documents' bytes; and
// a find in the package's longest document, where a word it lacks makes the
// search read every line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "list/find.h"
#include "list/list.h"
#include "pc/host.h"
#include "readfile/catalogue.h"
#include "readfile/menu.h"
#include "readfile/readfile.h"

namespace {

void enterPackage() {
    static bool entered;
    if (entered) return;
    if (chdir(READFILE_PACKAGE_DIR) != 0) std::abort();
    pcReset();
    if (Load_catalogue() != 0) std::abort();
    entered = true;
}

std::vector<std::string> documentNames() {
    std::vector<std::string> out;
    for (const ManifestMenu& m : Current_catalogue().menus) {
        for (const ManifestEntry& e : m.entries)
            if (e.kind == ENTRY_DOC) out.push_back(e.file);
    }
    return out;
}

// The words typed at the prompt, Enter, then Escape in the results menu.
const uint16_t kSearchKeys[] = {0x256B, 0x186F, 0x2E63, 0x2368, 0x1C0D, 0x011B};  // k o c h Enter Esc
size_t nextKey;

void feedSearch(int reason) {
    if (reason != PC_IDLE_KEY) return pcAdvanceFrame();
    const uint16_t word = kSearchKeys[nextKey++ % std::size(kSearchKeys)];
    pcKeyDown(uint8_t(word >> 8), 0, word);
}
const PcHost kFeeder = {feedSearch, nullptr, nullptr, nullptr};

void BM_PackageSearch(benchmark::State& state) {
    enterPackage();
    load_filebuf();
    const ManifestMenu& main = Current_catalogue().menus[0];
    std::vector<const char*> labels = main.labels;
    const MenuView menu = {labels.data(), int16_t(labels.size()), main.col, main.row, 0};
    pcSetHost(&kFeeder);
    for (auto _ : state) Find_package(menu);
    pcSetHost(nullptr);
    Free_file();
    state.counters["documents"] = double(documentNames().size());
}
BENCHMARK(BM_PackageSearch)->Unit(benchmark::kMillisecond);

// The peer: the same documents' bytes read through the same stream, stored nowhere.
void BM_ReadPackageDocuments(benchmark::State& state) {
    enterPackage();
    const std::vector<std::string> names = documentNames();
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& name : names) {
            PcFile* f = pcOpen(name.c_str(), 1);
            if (!f) continue;
            for (int c; (c = pcGetc(f)) >= 0;) sum += c;
            pcClose(f);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadPackageDocuments)->Unit(benchmark::kMillisecond);

// The package's document of the most lines, in the pool.
int16_t loadLongest() {
    int16_t most = 0;
    std::string longest;
    for (const std::string& name : documentNames()) {
        const int16_t n = Getfile(filebuf, name.c_str());
        if (n > most) most = n, longest = name;
    }
    return Getfile(filebuf, longest.c_str());
}

// A word the document lacks: F3 and Ctrl+F read every line before the bell.
void BM_FindAbsentInLongest(benchmark::State& state) {
    enterPackage();
    load_filebuf();
    const int16_t count = loadLongest();
    int16_t at = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Find_next(filebuf, count, 0, 0, "xyzzy", &at));
    Free_file();
    state.counters["lines"] = count;
}
BENCHMARK(BM_FindAbsentInLongest)->Unit(benchmark::kMicrosecond);

// The lines holding a word most lines hold, as the package search counts them.
void BM_CountCommonInLongest(benchmark::State& state) {
    enterPackage();
    load_filebuf();
    const int16_t count = loadLongest();
    for (auto _ : state) benchmark::DoNotOptimize(Find_count(filebuf, count, "the"));
    Free_file();
    state.counters["lines"] = count;
}
BENCHMARK(BM_CountCommonInLongest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
