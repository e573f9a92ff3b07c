// SPDX-License-Identifier: MIT
// The crunched text-screen decoder and the title screen it paints.
#include "uncrunch/uncrunch.h"

#include <cstddef>
#include <functional>

#include "pc/machine.h"

namespace {

enum : uint8_t {
    LAST_FOREGROUND = 0x0F,
    LAST_BACKGROUND = 0x17,
    NEW_LINE = 0x18,
    BLANK_RUN = 0x19,
    CHAR_RUN = 0x1A,
    BLINK = 0x1B,
    FIRST_CHAR = 0x20,
};

constexpr size_t kRowBytes = PC_TEXT_COLS * 2;

// Where the decoder writes: offsets from the start of text memory. A cell is
// written only where both of its bytes lie inside text memory, so no stream
// and no destination can reach past its end.
struct Output {
    size_t pos;
    size_t lineStart;
    uint8_t attr;
};

void putCells(Output& out, uint8_t ch, int count) {
    for (int k = 0; k < count; k++, out.pos += 2) {
        if (out.pos + 1 < PC_TEXT_SIZE) {
            pcTextMem[out.pos] = ch;
            pcTextMem[out.pos + 1] = out.attr;
        }
    }
}

}  // namespace

int UNCRUNCH(const uint8_t* source, uint16_t length, uint8_t* destination) {
    std::less<const uint8_t*> before;
    if (before(destination, pcTextMem) || !before(destination, pcTextMem + PC_TEXT_SIZE)) return 0;
    size_t start = size_t(destination - pcTextMem);
    Output out = {start, start, 0x00};
    for (size_t k = 0; k < length;) {
        uint8_t code = source[k++];
        if (code <= LAST_FOREGROUND) {
            out.attr = uint8_t((out.attr & 0xF0) | code);
        } else if (code <= LAST_BACKGROUND) {
            out.attr = uint8_t((out.attr & 0x8F) | (code - 0x10) << 4);
        } else if (code == NEW_LINE) {
            out.lineStart += kRowBytes;
            out.pos = out.lineStart;
        } else if (code == BLANK_RUN || code == CHAR_RUN) {
            size_t operands = code == BLANK_RUN ? 1 : 2;
            if (length - k < operands) break;  // a run cut off by the end of the stream
            int count = source[k] + 1;
            uint8_t ch = code == BLANK_RUN ? 0x20 : source[k + 1];
            k += operands;
            putCells(out, ch, count);
        } else if (code == BLINK) {
            out.attr ^= 0x80;
        } else if (code >= FIRST_CHAR) {
            putCells(out, code, 1);
        }
        // 1Ch to 1Fh: no effect.
    }
    return 0;
}
