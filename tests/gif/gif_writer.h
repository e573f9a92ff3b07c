// SPDX-License-Identifier: MIT
// A GIF writer at the level of codes, for fixtures: any code sequence, any
// code widths, any split into sub-blocks, any header bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace gif {

using Bytes = std::vector<uint8_t>;

// The fixed header the decoder reads: "GIF" and a version, a screen
// descriptor, 256 colour entries, an image descriptor, flags, code size.
struct Header {
    std::string version = "89a";
    uint16_t width = 4, height = 4;
    uint16_t left = 0, top = 0;
    uint8_t code_size = 8;
    // Colour k is (k, 255 - k, k ^ 0x5A) unless set.
    Bytes colours;
};

inline Bytes header_bytes(const Header& h) {
    const std::string signature = "GIF" + h.version;
    Bytes out(signature.begin(), signature.end());
    out.insert(out.end(), {uint8_t(h.width), uint8_t(h.width >> 8), uint8_t(h.height),
                           uint8_t(h.height >> 8), 0xF7, 0, 0});
    if (h.colours.empty()) {
        for (int k = 0; k < 256; k++) out.insert(out.end(), {uint8_t(k), uint8_t(255 - k), uint8_t(k ^ 0x5A)});
    } else {
        out.insert(out.end(), h.colours.begin(), h.colours.end());
    }
    out.insert(out.end(), {0x2C, uint8_t(h.left), uint8_t(h.left >> 8), uint8_t(h.top), uint8_t(h.top >> 8),
                           uint8_t(h.width), uint8_t(h.width >> 8), uint8_t(h.height), uint8_t(h.height >> 8),
                           0, h.code_size});
    return out;
}

// Codes packed least significant bit first, each with its own width.
struct Codes {
    Bytes bytes;
    uint32_t acc = 0;
    int nbits = 0;

    Codes& put(int code, int width) {
        acc |= uint32_t(code) << nbits;
        nbits += width;
        while (nbits >= 8) {
            bytes.push_back(uint8_t(acc));
            acc >>= 8;
            nbits -= 8;
        }
        return *this;
    }
    Bytes finish() const {
        Bytes out = bytes;
        if (nbits) out.push_back(uint8_t(acc));
        return out;
    }
};

// The widths a decoder expects for a code sequence with code size `size`:
// size + 1 after a clear, one more each time the next free slot reaches a
// power of two, at most 12; the code after a clear makes no entry.
inline Bytes pack(int size, const std::vector<int>& codes) {
    const int clear = 1 << size, ending = clear + 1;
    int width = size + 1, slot = clear + 2;
    bool after_clear = false;
    Codes w;
    for (int c : codes) {
        w.put(c, width);
        if (c == clear) {
            width = size + 1;
            slot = clear + 2;
            after_clear = true;
            continue;
        }
        if (c == ending) continue;
        if (after_clear) {
            after_clear = false;
            continue;
        }
        if (slot < 4096) slot++;
        if (slot == (1 << width) && width < 12) width++;
    }
    return w.finish();
}

// Data bytes as sub-blocks of the given sizes (the last size repeats), then
// a zero-length block unless `terminate` is false.
inline Bytes blocks(const Bytes& data, std::vector<int> sizes = {255}, bool terminate = true) {
    Bytes out;
    size_t at = 0, k = 0;
    while (at < data.size()) {
        size_t n = std::min<size_t>(size_t(sizes[std::min(k, sizes.size() - 1)]), data.size() - at);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
        at += n;
        k++;
    }
    if (terminate) out.push_back(0);
    return out;
}

inline Bytes file(const Header& h, const Bytes& image_blocks) {
    Bytes out = header_bytes(h);
    out.insert(out.end(), image_blocks.begin(), image_blocks.end());
    out.push_back(0x3B);
    return out;
}

inline void write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

}  // namespace gif
