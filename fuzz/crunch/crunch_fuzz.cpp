// SPDX-License-Identifier: MIT
// Fuzzes the crunch tool's encoder against the title decoder: the input is
// a blank attribute and a text screen (cut or padded with zeros to 80x25);
// decoding its stream must give the screen back. The blanks in that
// attribute that end a row are left as the screen was, so the screen
// decoded onto starts as the input there and differs from it everywhere
// else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/machine.h"
#include "uncrunch/crunch.h"
#include "uncrunch/uncrunch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t blankAttr = data[0];
    uint8_t cells[CRUNCH_CELLS * 2] = {};
    std::memcpy(cells, data + 1, size - 1 < sizeof cells ? size - 1 : sizeof cells);
    const std::vector<uint8_t> stream = crunchScreen(cells, blankAttr);
    if (stream.size() > 0xFFFF) std::abort();

    for (int row = 0; row < 25; row++) {
        int end = 80;  // the trailing blanks of the row start here
        while (end > 0 && cells[(row * 80 + end - 1) * 2] == 0x20 && cells[(row * 80 + end - 1) * 2 + 1] == blankAttr) end--;
        for (int col = 0; col < 80; col++) {
            const int at = (row * 80 + col) * 2;
            const bool kept = col >= end;
            pcTextMem[at] = kept ? cells[at] : uint8_t(~cells[at]);
            pcTextMem[at + 1] = kept ? cells[at + 1] : uint8_t(~cells[at + 1]);
        }
    }
    UNCRUNCH(stream.data(), uint16_t(stream.size()), pcTextMem);
    if (std::memcmp(pcTextMem, cells, sizeof cells) != 0) std::abort();
    return 0;
}
