// SPDX-License-Identifier: MIT
// A plain model of the GIF decoder, for checking the real one byte for byte:
// the string table as prefix codes and suffix pixels, strings pushed on a
// stack and popped to the output, one code at a time. The same stopping rules
// as the decoder: the data end, a code above slot, the buffer full. It also
// checks the bounds the decoder relies on without testing them (no prefix
// chain into an unfilled entry, no string longer than the stack).
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "tests/gif/gif_writer.h"

namespace gif {

struct Model {
    int result = 0;
    Bytes palette;          // 768 bytes once the header has been read
    int width = -1, height = -1;  // written only with a result of 1
    Bytes pixels;           // the pixels stored, in order
};

// Decodes `file` as vglGif would with a buffer (header_only: a null one).
inline Model model_decode(const Bytes& file, bool header_only = false) {
    Model m;
    auto byte_at = [&](size_t k) { return k < file.size() ? file[k] : uint8_t(0); };
    if (file.size() < 6 || std::memcmp(file.data(), "GIF", 3) != 0) return m;
    for (int k = 0; k < 768; k++) m.palette.push_back(uint8_t(byte_at(13 + k) >> 2));
    const int size = byte_at(791);
    if (header_only ? file.size() < 790 : file.size() < 792 || size < 2 || size > 9) return m;
    m.result = 1;
    m.width = int16_t(byte_at(786) | byte_at(787) << 8);
    m.height = int16_t(byte_at(788) | byte_at(789) << 8);
    if (header_only) return m;

    // The data bytes: sub-blocks up to a zero length or the end of the file.
    Bytes data;
    for (size_t at = 792; at < file.size() && file[at] != 0;) {
        size_t n = file[at++];
        for (; n && at < file.size(); n--) data.push_back(file[at++]);
    }
    size_t bitpos = 0;
    int curr_size = size + 1;
    auto next_code = [&]() -> int {
        if (bitpos + size_t(curr_size) > data.size() * 8) return -1;
        int code = 0;
        for (int b = 0; b < curr_size; b++, bitpos++) code |= (data[bitpos / 8] >> (bitpos % 8) & 1) << b;
        return code;
    };

    const size_t limit = std::min<size_t>(size_t(uint16_t(m.width)) * uint16_t(m.height), 64000);
    const int clear = 1 << size, ending = clear + 1, newcodes = clear + 2;
    int slot = newcodes, top_slot = 1 << curr_size, oc = 0, fc = 0;
    std::vector<int> prefix(4097, -1), suffix(4097, -1);
    std::vector<uint8_t> stack;
    auto put = [&](int pixel) {
        if (m.pixels.size() < limit) m.pixels.push_back(uint8_t(pixel));
    };
    while (m.pixels.size() < limit) {
        int c = next_code();
        if (c < 0 || c == ending) break;
        if (c == clear) {
            curr_size = size + 1;
            slot = newcodes;
            top_slot = 1 << curr_size;
            do c = next_code();
            while (c == clear);
            if (c < 0 || c == ending) break;
            if (c >= slot) c = 0;
            oc = fc = c;
            put(c);
            continue;
        }
        if (c > slot) break;
        int code = c;
        if (code == slot) {
            stack.push_back(uint8_t(fc));
            code = oc;
        }
        while (code >= newcodes) {
            if (code >= slot || prefix[size_t(code)] < 0) throw std::logic_error("chain into an unfilled entry");
            stack.push_back(uint8_t(suffix[size_t(code)]));
            code = prefix[size_t(code)];
        }
        stack.push_back(uint8_t(code));
        if (stack.size() > 4097) throw std::logic_error("string longer than the stack");
        if (slot < top_slot) {
            fc = code;
            suffix[size_t(slot)] = code;
            prefix[size_t(slot)] = oc;
            slot++;
            oc = c;
        }
        if (slot >= top_slot && curr_size < 12) {
            top_slot <<= 1;
            curr_size++;
        }
        while (!stack.empty()) {
            put(stack.back());
            stack.pop_back();
        }
    }
    return m;
}

}  // namespace gif
