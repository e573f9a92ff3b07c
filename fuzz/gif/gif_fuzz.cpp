// SPDX-License-Identifier: MIT
// Fuzzes vglGif on whole files: the header-only call and the full decode,
// each checked against the plain model decoder of the tests. The pixels go
// into a heap block of exactly width times height bytes (at most one 64 KB
// segment), so AddressSanitizer sees any write past what the caller gave;
// bytes the model does not store must keep their fill.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/scratch.h"
#include "pc/host.h"
#include "tests/gif/gif_model.h"
#include "vgl/vgl.h"

namespace {

constexpr uint8_t kFill = 0xA5;

void check(bool ok) {
    if (!ok) std::abort();
}

void headerOnly(const gif::Model& m) {
    int8_t pal[768];
    int16_t width = -1, height = -1;
    int result = vglGif("FUZZ.GIF", nullptr, pal, &width, &height);
    check(result == m.result);
    check((vglGifError() != nullptr) == (result == 0));  // a reason for each failure, none after success
    check(width == m.width && height == m.height);
    if (m.palette.empty()) return;
    check(std::memcmp(pal, m.palette.data(), 768) == 0);
}

void decode(const gif::Model& m, const uint8_t* data, size_t size) {
    size_t pixels = m.result ? size_t(uint16_t(m.width)) * uint16_t(m.height) : 64;
    if (pixels > 65536) pixels = 65536;
    // new[0] still gives a pointer that is not null, and any access to it
    // is caught.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[pixels]);
    std::memset(buffer.get(), kFill, pixels);
    int8_t pal[768];
    int8_t* palArg = size > 3 && data[3] & 1 ? nullptr : pal;  // the version byte is not examined: let it pick
    int result = vglGif("FUZZ.GIF", buffer.get(), palArg, nullptr, nullptr);
    check(result == m.result);
    check((vglGifError() != nullptr) == (result == 0));
    check(pcHeapUsed() == 0);  // the tables are released
    if (palArg && !m.palette.empty()) check(std::memcmp(pal, m.palette.data(), 768) == 0);
    check(m.pixels.size() <= pixels);
    check(m.pixels.empty() || std::memcmp(buffer.get(), m.pixels.data(), m.pixels.size()) == 0);
    static const std::vector<uint8_t> fill(65536, kFill);
    check(std::memcmp(buffer.get() + m.pixels.size(), fill.data(), pixels - m.pixels.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch("gif-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("FUZZ.GIF", data, size);
    gif::Bytes file(data, data + size);
    headerOnly(gif::model_decode(file, true));
    decode(gif::model_decode(file), data, size);
    return 0;
}
