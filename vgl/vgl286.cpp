// SPDX-License-Identifier: MIT
// Modes, palette loading and the drawing surface.
#include <algorithm>
#include <cstring>

#include "pc/machine.h"
#include "vgl/vgl.h"

uint8_t* _BUFFER = pcVgaMem;

int vglInit() {
    pcSetMode(PC_MODE_VGA);
    _BUFFER = pcVgaMem;
    return 0;
}

int vglTerm() {
    pcSetMode(PC_MODE_TEXT);
    return 0;
}

int vglSetPal(const int8_t* palette) {
    return vglSetPartPal(0, 256, palette);
}

int vglSetPartPal(int16_t first, int16_t num, const int8_t* palette) {
    pcWaitRetrace();
    pcLoadDac(first, num, reinterpret_cast<const uint8_t*>(palette));
    return 0;
}

// ---------------------------------------------------------------- the surface
//
// The surface is one linear block: pixel (x, y) is byte ROWOFF[y] + x, so a
// run that passes column 319 goes on at column 0 of the next row. Only rows
// 0 to 199 have a ROWOFF entry; rows outside them are skipped, and the bytes
// of a run that fall before the surface's first byte or past its last are
// cut. So no primitive reaches outside the surface or the caller's block.

const uint16_t ROWOFF[200] = {
        0,   320,   640,   960,  1280,  1600,  1920,  2240,  2560,  2880,
     3200,  3520,  3840,  4160,  4480,  4800,  5120,  5440,  5760,  6080,
     6400,  6720,  7040,  7360,  7680,  8000,  8320,  8640,  8960,  9280,
     9600,  9920, 10240, 10560, 10880, 11200, 11520, 11840, 12160, 12480,
    12800, 13120, 13440, 13760, 14080, 14400, 14720, 15040, 15360, 15680,
    16000, 16320, 16640, 16960, 17280, 17600, 17920, 18240, 18560, 18880,
    19200, 19520, 19840, 20160, 20480, 20800, 21120, 21440, 21760, 22080,
    22400, 22720, 23040, 23360, 23680, 24000, 24320, 24640, 24960, 25280,
    25600, 25920, 26240, 26560, 26880, 27200, 27520, 27840, 28160, 28480,
    28800, 29120, 29440, 29760, 30080, 30400, 30720, 31040, 31360, 31680,
    32000, 32320, 32640, 32960, 33280, 33600, 33920, 34240, 34560, 34880,
    35200, 35520, 35840, 36160, 36480, 36800, 37120, 37440, 37760, 38080,
    38400, 38720, 39040, 39360, 39680, 40000, 40320, 40640, 40960, 41280,
    41600, 41920, 42240, 42560, 42880, 43200, 43520, 43840, 44160, 44480,
    44800, 45120, 45440, 45760, 46080, 46400, 46720, 47040, 47360, 47680,
    48000, 48320, 48640, 48960, 49280, 49600, 49920, 50240, 50560, 50880,
    51200, 51520, 51840, 52160, 52480, 52800, 53120, 53440, 53760, 54080,
    54400, 54720, 55040, 55360, 55680, 56000, 56320, 56640, 56960, 57280,
    57600, 57920, 58240, 58560, 58880, 59200, 59520, 59840, 60160, 60480,
    60800, 61120, 61440, 61760, 62080, 62400, 62720, 63040, 63360, 63680
};

namespace {

constexpr long kSurfaceSize = long(PC_GFX_WIDTH) * PC_GFX_HEIGHT;  // 64000

// The part of a run of `length` bytes from surface offset `start` that lies
// in the surface: `skip` bytes dropped at its front, `count` kept.
struct Span {
    long at, skip, count;
};

Span clip(long start, long length) {
    long lo = std::max(start, 0L);
    long hi = std::min(start + std::max(length, 0L), kSurfaceSize);
    return {lo, lo - start, std::max(hi - lo, 0L)};
}

// Rows r from 0 to height - 1 of a rectangle at row y that the surface has.
struct Rows {
    int first, end;
};

Rows rowsOnSurface(int y, int height) {
    return {std::max(0, -y), std::min(height, PC_GFX_HEIGHT - y)};
}

long rowStart(int x, int y) { return long(ROWOFF[y]) + x; }

void fill(long start, long length, int16_t colour) {
    Span s = clip(start, length);
    std::memset(_BUFFER + s.at, uint8_t(colour), size_t(s.count));
}

// Surface to the same place in VGA memory; the two may be the same block.
void show(long start, long length) {
    Span s = clip(start, length);
    std::memmove(pcVgaMem + s.at, _BUFFER + s.at, size_t(s.count));
}

}  // namespace

// This port has no segments: the pointer itself becomes the surface, which
// must hold 64000 bytes.
int vglBuffer(uint8_t* buffer) {
    _BUFFER = buffer;
    return 0;
}

int vglClear(int16_t colour) {
    fill(0, kSurfaceSize, colour);
    return 0;
}

int vglClearL(int16_t lines, int16_t colour) {
    fill(0, long(lines) * PC_GFX_WIDTH, colour);
    return 0;
}

int vglUpdate() {
    show(0, kSurfaceSize);
    return 0;
}

int vglUpdateW() {
    pcWaitRetrace();
    return vglUpdate();
}

int vglUpdateL(int16_t lines) {
    show(0, long(lines) * PC_GFX_WIDTH);
    return 0;
}

int vglUpdateLW(int16_t lines) {
    pcWaitRetrace();
    return vglUpdateL(lines);
}

int vglBox(int16_t x, int16_t y, int16_t width, int16_t height, int16_t colour) {
    Rows rows = rowsOnSurface(y, height);
    for (int r = rows.first; r < rows.end; r++) fill(rowStart(x, y + r), width, colour);
    return 0;
}

int vglHLine(int16_t y, int16_t x, int16_t length, int16_t colour) {
    return vglBox(x, y, length, 1, colour);
}

int vglCopy(int16_t x, int16_t y, int16_t width, int16_t height) {
    Rows rows = rowsOnSurface(y, height);
    for (int r = rows.first; r < rows.end; r++) show(rowStart(x, y + r), width);
    return 0;
}

int vglCopyW(int16_t x, int16_t y, int16_t width, int16_t height) {
    pcWaitRetrace();
    return vglCopy(x, y, width, height);
}

int vglPutPel(int16_t x, int16_t y, int16_t colour) {
    return vglBox(x, y, 1, 1, colour);
}

uint8_t vglGetPel(int16_t x, int16_t y) {
    if (y < 0 || y >= PC_GFX_HEIGHT) return 0;
    Span s = clip(rowStart(x, y), 1);
    return s.count ? _BUFFER[s.at] : 0;
}

int vglPut(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* block) {
    Rows rows = rowsOnSurface(y, height);
    for (int r = rows.first; r < rows.end; r++) {
        Span s = clip(rowStart(x, y + r), width);
        std::memmove(_BUFFER + s.at, block + long(r) * width + s.skip, size_t(s.count));
    }
    return 0;
}

int vglPutSprite(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* block) {
    Rows rows = rowsOnSurface(y, height);
    for (int r = rows.first; r < rows.end; r++) {
        Span s = clip(rowStart(x, y + r), width);
        const uint8_t* from = block + long(r) * width + s.skip;
        uint8_t* to = _BUFFER + s.at;
        for (long i = 0; i < s.count; i++) {
            if (from[i]) to[i] = from[i];
        }
    }
    return 0;
}
