// SPDX-License-Identifier: MIT
// vglGif against giflib (DGifSlurp) and stb_image on the same 320x200
// 256-colour GIF files: the test pictures, the synthetic kinds of
// tools/gifkinds (short strings), and the package's pictures when they are
// there. Each decoder reads each file twice over: from memory (the bytes
// already read) and from the file (opened and read on every iteration).
// Prints the MB/s of pixels of each and the ratios, measured in this one run
// (the best of each when --benchmark_repetitions asks for several; see
// bench/gif.sh).
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/gif/pictures.h"
#include "tests/support/scratch.h"
#include "tools/gifkinds/kinds.h"
#include "vgl/vgl.h"
#include "vgl/vglgifmem.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kScreen = 64000;
uint8_t screen[kScreen];

struct Input {
    std::string name;
    gif::Bytes bytes;
};

void vglgif_file(benchmark::State& state, const Input* in) {
    for (auto _ : state) {
        if (vglGif(in->name.c_str(), screen, nullptr, nullptr, nullptr) != 1) state.SkipWithError("vglGif failed");
        benchmark::DoNotOptimize(screen);
    }
}

void vglgif_memory(benchmark::State& state, const Input* in) {
    for (auto _ : state) {
        if (vglGifMemory(in->bytes.data(), in->bytes.size(), screen, nullptr, nullptr, nullptr) != 1) {
            state.SkipWithError("vglGif failed");
        }
        benchmark::DoNotOptimize(screen);
    }
}

void giflib_decode(benchmark::State& state, GifFileType* f) {
    int error = 0;
    if (!f || DGifSlurp(f) != GIF_OK) {
        state.SkipWithError("giflib failed");
        if (f) DGifCloseFile(f, &error);
        return;
    }
    const SavedImage& image = f->SavedImages[0];
    size_t n = size_t(image.ImageDesc.Width) * size_t(image.ImageDesc.Height);
    std::memcpy(screen, image.RasterBits, n < kScreen ? n : kScreen);
    DGifCloseFile(f, &error);
    benchmark::DoNotOptimize(screen);
}

void giflib_file(benchmark::State& state, const Input* in) {
    for (auto _ : state) {
        int error = 0;
        giflib_decode(state, DGifOpenFileName(in->name.c_str(), &error));
    }
}

void giflib_memory(benchmark::State& state, const Input* in) {
    for (auto _ : state) {
        gif::GiflibSource source{&in->bytes, 0};
        int error = 0;
        giflib_decode(state, DGifOpen(&source, gif::GiflibSource::read, &error));
    }
}

// stb_image has no indexed output: it gives 4 bytes of colour per pixel.
void stb_result(benchmark::State& state, stbi_uc* rgba) {
    if (!rgba) {
        state.SkipWithError("stb_image failed");
        return;
    }
    benchmark::DoNotOptimize(rgba);
    stbi_image_free(rgba);
}

void stb_file(benchmark::State& state, const Input* in) {
    for (auto _ : state) {
        int w, h, n;
        stb_result(state, stbi_load(in->name.c_str(), &w, &h, &n, 0));
    }
}

void stb_memory(benchmark::State& state, const Input* in) {
    for (auto _ : state) {
        int w, h, n;
        stb_result(state, stbi_load_from_memory(in->bytes.data(), int(in->bytes.size()), &w, &h, &n, 0));
    }
}

// Keeps each run's throughput for the tables at the end.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> rate;  // "file/from" -> decoder -> MB/s
    std::vector<std::string> files;  // in the order of the tables

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            size_t slash = name.find('/');
            std::string decoder = name.substr(0, slash), file = name.substr(slash + 1);
            if (run.error_occurred || run.run_type == Run::RT_Aggregate) continue;
            double seconds = run.GetAdjustedRealTime() / 1e9;  // the time unit is ns
            // With repetitions, the best of them: the machine is shared.
            double& best = rate[file][decoder];
            best = std::max(best, seconds > 0 ? double(kScreen) / seconds / 1e6 : 0);
        }
    }

    void table(const std::string& from) const {
        std::printf("\nfrom %-11s %10s %10s %10s %10s %10s\n", (from + " (MB/s)").c_str(), "vglGif", "giflib",
                    "stb_image", "x giflib", "x stb");
        for (const std::string& file : files) {
            auto it = rate.find(file + "/" + from);
            if (it == rate.end()) continue;
            auto r = it->second;
            double v = r["vglGif"], g = r["giflib"], s = r["stb_image"];
            std::printf("%-16s %10.1f %10.1f %10.1f %10.2f %10.2f\n", file.c_str(), v, g, s, g ? v / g : 0,
                        s ? v / s : 0);
        }
    }
};

void save(const std::string& name, const gif::Bytes& bytes, std::vector<Input>& inputs) {
    gif::write(name, bytes);
    inputs.push_back({name, bytes});
}

// Writes the test pictures and the synthetic kinds into the current
// directory and copies in the package's GIFs of screen size.
std::vector<Input> prepare() {
    std::vector<Input> inputs;
    for (const gif::Picture& p : gif::pictures()) save(p.name + ".gif", gif::encode(p), inputs);
    for (const std::string& kind : gifkinds::names()) save(kind + ".gif", gifkinds::make(kind), inputs);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(READFILE_PACKAGE_DIR, ec)) {
        std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        if (ext != ".pic" && ext != ".gif") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        gif::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int16_t w = 0, h = 0;
        if (vglGifMemory(bytes.data(), bytes.size(), nullptr, nullptr, &w, &h) == 1 && w == 320 && h == 200) {
            save(name, bytes, inputs);
        }
    }
    return inputs;
}

}  // namespace

// bench_gif --inputs DIR: only writes the files measured into DIR (for the
// instruction counts of bench/gif.sh).
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--inputs") {
        if (chdir(argv[2]) != 0) {
            std::perror(argv[2]);
            return 1;
        }
        prepare();
        return 0;
    }
    harness::enterScratchUntilExit("bench-gif");  // the inputs as files, removed at exit
    static std::vector<Input> inputs = prepare();
    using Fn = void (*)(benchmark::State&, const Input*);
    const struct {
        const char* decoder;
        Fn memory, file;
    } decoders[] = {
        {"vglGif", vglgif_memory, vglgif_file},
        {"giflib", giflib_memory, giflib_file},
        {"stb_image", stb_memory, stb_file},
    };
    for (const Input& in : inputs) {
        for (const auto& d : decoders) {
            benchmark::RegisterBenchmark((std::string(d.decoder) + "/" + in.name + "/memory").c_str(), d.memory, &in);
        }
        for (const auto& d : decoders) {
            benchmark::RegisterBenchmark((std::string(d.decoder) + "/" + in.name + "/file").c_str(), d.file, &in);
        }
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    for (const Input& in : inputs) collector.files.push_back(in.name);
    benchmark::RunSpecifiedBenchmarks(&collector);
    collector.table("memory");
    collector.table("file");
    benchmark::Shutdown();
    return 0;
}
