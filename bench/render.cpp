// SPDX-License-Identifier: MIT
// Cost of turning the machine's display into pixels, once per presented frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "pc/host.h"
#include "pc/render.h"
#include "pc/scale.h"

namespace {

void fillTextPage() {
    for (size_t k = 0; k < PC_TEXT_PAGE; k += 2) {
        pcTextMem[k] = uint8_t(k * 7 / 2);
        pcTextMem[k + 1] = uint8_t(k * 13 / 2);  // every colour pair, blink included
    }
}

// Renders the machine's current screen once per iteration.
void renderImages(benchmark::State& state) {
    std::vector<uint32_t> rgb(PC_RENDER_MAX_WIDTH * PC_RENDER_MAX_HEIGHT);
    int w, h;
    for (auto _ : state) {
        pcRender(rgb.data(), &w, &h);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RenderTextImage(benchmark::State& state) {
    pcReset();
    fillTextPage();
    renderImages(state);
}
BENCHMARK(BM_RenderTextImage)->Unit(benchmark::kMicrosecond);

void BM_RenderMode13hImage(benchmark::State& state) {
    pcReset();
    pcSetMode(PC_MODE_VGA);
    for (size_t k = 0; k < PC_GFX_WIDTH * PC_GFX_HEIGHT; k++) pcVgaMem[k] = uint8_t(k * 31);
    renderImages(state);
}
BENCHMARK(BM_RenderMode13hImage)->Unit(benchmark::kMicrosecond);

// The window's sharp scaling of a whole text image (a full redraw: a fade
// step, a new page) to a 960x720 window and to a 1080-line full screen.
void BM_ScaleTextImage(benchmark::State& state) {
    pcReset();
    fillTextPage();
    std::vector<uint32_t> rgb(PC_RENDER_MAX_WIDTH * PC_RENDER_MAX_HEIGHT);
    int w, h;
    pcRender(rgb.data(), &w, &h);
    const int dw = int(state.range(0)), dh = dw * 3 / 4;
    std::vector<uint32_t> out(size_t(dw) * dh);
    for (auto _ : state) {
        windowScale(rgb.data(), w, h, out.data(), dw, dh, dw, 0, h);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ScaleTextImage)->Arg(960)->Arg(1440)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
