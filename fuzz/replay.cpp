// SPDX-License-Identifier: MIT
// Runs a fuzz target's checks once on each given file (or each file of a
// given directory), without libFuzzer: the test suite replays the seeds and
// every input that once failed, in the normal and the sanitizer builds.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

int replay(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 0;
    }
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Paths first: the target may change the working directory.
    std::vector<std::filesystem::path> files;
    for (int k = 1; k < argc; k++) {
        std::filesystem::path p = std::filesystem::absolute(argv[k]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p)) files.push_back(e.path());
        } else {
            files.push_back(p);
        }
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    size_t done = 0;
    for (const auto& f : files) done += size_t(replay(f));
    std::printf("%zu of %zu inputs replayed\n", done, files.size());
    return done == files.size() && done ? 0 : 1;
}
