// SPDX-License-Identifier: MIT
// Fuzzes UNCRUNCH: the first two bytes of the input choose the destination
// in text memory (any cell of the 32 KB, or the end of it), the rest is the
// stream. Text memory must end up as a plain model of the code table leaves
// a copy of it: no cell outside, none beyond the end, and the stream is read
// from a heap block of exactly its length.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "pc/machine.h"
#include "uncrunch/uncrunch.h"

namespace {

uint8_t expected[PC_TEXT_SIZE];

// The code table, writing a cell only where both of its bytes fit.
void model(const uint8_t* s, size_t length, size_t start) {
    size_t pos = start, lineStart = start;
    uint8_t attr = 0;
    auto put = [&](uint8_t ch, int count) {
        for (int k = 0; k < count; k++, pos += 2) {
            if (pos + 1 < PC_TEXT_SIZE) expected[pos] = ch, expected[pos + 1] = attr;
        }
    };
    for (size_t k = 0; k < length; k++) {
        uint8_t c = s[k];
        if (c < 0x10) attr = uint8_t((attr & 0xF0) | c);
        else if (c < 0x18) attr = uint8_t((attr & 0x8F) | (c - 0x10) << 4);
        else if (c == 0x18) pos = lineStart += 160;
        else if (c == 0x19 && k + 1 < length) put(0x20, s[++k] + 1);
        else if (c == 0x1A && k + 2 < length) put(s[k + 2], s[k + 1] + 1), k += 2;
        else if (c == 0x19 || c == 0x1A) break;  // a run without its operands ends the stream
        else if (c == 0x1B) attr ^= 0x80;
        else if (c >= 0x20) put(c, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t start = size_t(data[0] | data[1] << 8) % (PC_TEXT_SIZE + 1);
    size_t length = size - 2 > 0xFFFF ? 0xFFFF : size - 2;
    std::unique_ptr<uint8_t[]> stream(new uint8_t[length]);
    std::memcpy(stream.get(), data + 2, length);

    for (size_t k = 0; k < PC_TEXT_SIZE; k++) pcTextMem[k] = uint8_t(k * 7);
    std::memcpy(expected, pcTextMem, PC_TEXT_SIZE);
    if (start < PC_TEXT_SIZE) model(stream.get(), length, start);
    UNCRUNCH(stream.get(), uint16_t(length), pcTextMem + start);
    if (std::memcmp(pcTextMem, expected, PC_TEXT_SIZE) != 0) std::abort();
    return 0;
}
