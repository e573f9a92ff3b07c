// SPDX-License-Identifier: MIT
// The document viewer's costs: loading a full document into the pool
// against just reading its bytes, and the pager's one-line scroll against
// its full repaint, both on the headless machine.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "list/list.h"
#include "pc/host.h"
#include "tests/support/scratch.h"

namespace {

const char* const kDocument = "bench.txt";

// A 550-line DOS text file of 70-character lines, in a scratch directory
// that is the current one until the process exits.
void makeDocument() {
    static bool made;
    if (made) return;
    harness::enterScratchUntilExit("bench-list");
    std::ofstream out(kDocument, std::ios::binary);
    for (int k = 0; k < 550; k++) {
        std::string line = "line " + std::to_string(k) + " ";
        line.resize(70, char('a' + k % 26));
        out << line << "\r\n";
    }
    made = true;
}

void BM_Getfile550Lines(benchmark::State& state) {
    makeDocument();
    pcReset();
    load_filebuf();
    for (auto _ : state) {
        if (Getfile(filebuf, kDocument) != 550) state.SkipWithError("short load");
    }
    Free_file();
    state.SetBytesProcessed(state.iterations() * 550 * 72);
}
BENCHMARK(BM_Getfile550Lines);

// The peer: the same file's bytes read through the same stream, stored nowhere.
void BM_ReadBytesOnly(benchmark::State& state) {
    makeDocument();
    for (auto _ : state) {
        PcFile* f = pcOpen(kDocument, 1);
        long sum = 0;
        for (int c; (c = pcGetc(f)) >= 0;) sum += c;
        pcClose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * 550 * 72);
}
BENCHMARK(BM_ReadBytesOnly);

// The pager is driven from the machine's idle hook: each time it polls an
// empty key queue, one timed iteration hands it the next of two keys that
// undo each other, and Escape ends it once the benchmark has enough.
benchmark::State* running;
uint16_t pair[2];
int turn;

void feedKeys(int reason) {
    if (reason != PC_IDLE_KEY) return pcAdvanceFrame();
    uint16_t word = running->KeepRunning() ? pair[turn ^= 1] : 0x011B;
    pcKeyDown(uint8_t(word >> 8), 0, word);
}
const PcHost kFeeder = {feedKeys, nullptr, nullptr, nullptr};

void pagerMoves(benchmark::State& state, uint16_t forward, uint16_t back) {
    makeDocument();
    pcReset();
    load_filebuf();
    int16_t count = Getfile(filebuf, kDocument);
    running = &state;
    pair[0] = back, pair[1] = forward, turn = 0;
    pcSetHost(&kFeeder);
    Draw_buffer(filebuf, kDocument, count);
    pcSetHost(nullptr);
    Free_file();
}

void BM_PagerLineScroll(benchmark::State& state) { pagerMoves(state, 0x5000, 0x4800); }  // Down, Up
void BM_PagerPageMove(benchmark::State& state) { pagerMoves(state, 0x5100, 0x4900); }    // PgDn, PgUp
BENCHMARK(BM_PagerLineScroll);
BENCHMARK(BM_PagerPageMove);

}  // namespace

BENCHMARK_MAIN();
