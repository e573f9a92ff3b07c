// SPDX-License-Identifier: MIT
// Fuzzes vglfont's readers of PSF and BDF fonts: a malformed font is
// refused with a message, and every glyph of one that is read has exactly
// the ink its size says.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/vglfont/source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    SourceFont font;
    std::string error;
    if (!readSourceFont(bytes, font, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& [code, b] : font.glyphs) {
        if (b.width < 0 || b.height < 0 || b.ink.size() != size_t(b.width) * size_t(b.height)) std::abort();
    }
    return 0;
}
