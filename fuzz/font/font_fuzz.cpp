// SPDX-License-Identifier: MIT
// Fuzzes vglLoadFont and vglPuts. The input is a font file; the bytes after
// its header and glyph data (as its data field counts them) are the text, the
// first five of them choosing the cursor and the styles; every code from 1 to
// 255 is drawn after that text. The text goes onto a
// heap block of exactly 64000 bytes, so any write or read outside the surface
// shows up under AddressSanitizer.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/scratch.h"
#include "pc/machine.h"
#include "vgl/vgl.h"

namespace {

uint8_t* surface;

void setStyles(const uint8_t* s) {
    vglGotoXY(int16_t(s[0] * 2 - 100), int16_t(s[1]));
    s[2] & 1 ? vglBoldOn() : vglBoldOff();
    s[2] & 2 ? vglItalicsOn() : vglItalicsOff();
    s[3] & 15 ? vglShadowOn(int16_t(s[3] & 15)) : vglShadowOff();
    s[4] & 15 ? vglUnderlineOn(int16_t(s[4] & 15)) : vglUnderlineOff();
    vglTextColor(int16_t(s[2] >> 4));
    vglShadowColor(int16_t(s[3] >> 4));
    vglUnderlineColor(int16_t(s[4] >> 4));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch("font-fuzz");
    surface = new uint8_t[64000];
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("FUZZ.FNT", data, size);
    if (vglLoadFont("FUZZ.FNT") != 1) std::abort();
    vglBuffer(surface);

    // The five style bytes follow the glyph data; a file that ends before
    // them takes its last five bytes (or zeros). Every run then draws its
    // own text and every code from 1 to 255.
    size_t glyphData = size >= 1288 ? size_t(data[1286] | data[1287] << 8) : 0;
    size_t tail = 1288 + glyphData;
    uint8_t styles[5] = {};
    std::string text;
    if (size >= tail + 5) {
        std::copy(data + tail, data + tail + 5, styles);
        text.assign(reinterpret_cast<const char*>(data + tail + 5), size - tail - 5);
        text.resize(std::strlen(text.c_str()));  // up to the first NUL, as a C string ends
    } else {
        for (size_t k = 0; k < 5 && k < size; k++) styles[k] = data[size - 1 - k];
    }
    for (int c = 1; c < 256; c++) text += char(c);
    setStyles(styles);
    vglPuts(text.c_str());
    return 0;
}
