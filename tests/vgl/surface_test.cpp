// SPDX-License-Identifier: MIT
// The drawing surface: fills, copies, sprites, pixels and lines, on VGA
// memory and off screen, and the bounds every primitive keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "tests/vgl/support.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;  // (x, y)

// Every pixel of the surface that is not 0, in memory order.
Pixels drawn() {
    Pixels p;
    for (int k = 0; k < 64000; k++)
        if (_BUFFER[k]) p.push_back({k % 320, k / 320});
    return p;
}

// Offsets [from, from + count) of a surface, in memory order, as pixels.
Pixels run(int from, int count) {
    Pixels p;
    for (int k = from; k < from + count; k++) p.push_back({k % 320, k / 320});
    return p;
}

Pixels operator+(Pixels a, const Pixels& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Surface : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        vglInit();
    }
};

TEST_F(Surface, RowTableHoldsEveryRowStart) {
    for (int y = 0; y < 200; y++) ASSERT_EQ(ROWOFF[y], 320 * y) << y;
}

TEST_F(Surface, LinesFollowTheDecisionRuleAndLeaveOutTheEnd) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels want;  // in memory order
    } cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {4, 2, 0, 0, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}},  // the reverse covers other pixels
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},          // diagonal
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {2, 5, 0, 0, {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {0, 0, 5, 0, run(0, 5)},
        {7, 9, 7, 9, {}},  // both ends the same: nothing
    };
    for (const Case& c : cases) {
        vglClear(0);
        EXPECT_EQ(vglLine(int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2), 7), 0);
        EXPECT_EQ(drawn(), c.want) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST_F(Surface, FillsAndCopiesCoverExactlyTheirWidthOddOrEven) {
    static uint8_t offscreen[64000];
    std::vector<uint8_t> block(7 * 2);
    for (size_t k = 0; k < block.size(); k++) block[k] = uint8_t(k + 1);
    for (int16_t width : {0, 1, 4, 5, 7}) {
        SCOPED_TRACE(width);
        const Pixels rect = run(2 * 320 + 3, width) + run(3 * 320 + 3, width);

        vglInit();
        vglBox(3, 2, width, 2, 9);
        EXPECT_EQ(drawn(), rect);

        vglInit();
        vglPut(3, 2, width, 2, block.data());
        EXPECT_EQ(drawn(), rect);
        if (width) {
            EXPECT_EQ(vglGetPel(3, 3), block[size_t(width)]);  // the block runs on row to row
        }

        vglInit();
        vglBuffer(offscreen);
        std::memset(offscreen, 5, sizeof offscreen);
        vglCopy(3, 2, width, 2);
        vglBuffer(pcVgaMem);  // to look at the screen without a mode set clearing it
        EXPECT_EQ(drawn(), rect);
    }
    vglInit();
    vglHLine(10, 20, 3, 4);  // row first
    EXPECT_EQ(drawn(), run(10 * 320 + 20, 3));
    EXPECT_EQ(vglGetPel(20, 10), 4);
}

TEST_F(Surface, SpriteKeepsTheSurfaceUnderZeroBytes) {
    const uint8_t zero[4 * 3] = {};
    const uint8_t ring[3 * 3] = {1, 1, 1, 1, 0, 1, 1, 1, 1};
    vglClear(9);
    vglPutSprite(10, 10, 4, 3, zero);
    EXPECT_EQ(inked(), 64000);
    vglPutSprite(10, 10, 3, 3, ring);
    EXPECT_EQ(vglGetPel(11, 11), 9);
    EXPECT_EQ(vglGetPel(12, 12), 1);
    vglPut(10, 10, 4, 3, zero);
    EXPECT_EQ(inked(), 64000 - 12);
    EXPECT_EQ(vglGetPel(13, 12), 0);
}

TEST_F(Surface, TopRowsAndTheWholeSurface) {
    static uint8_t offscreen[64000];
    vglBuffer(offscreen);
    vglClear(3);
    vglClearL(0, 8);
    vglUpdateL(0);
    EXPECT_EQ(offscreen[0], 3);
    EXPECT_EQ(pcVgaMem[0], 0);

    vglClearL(2, 8);
    EXPECT_EQ(offscreen[639], 8);
    EXPECT_EQ(offscreen[640], 3);
    vglUpdateL(3);
    vglBuffer(pcVgaMem);
    EXPECT_EQ(drawn(), run(0, 960));
    EXPECT_EQ(vglGetPel(319, 1), 8);
    EXPECT_EQ(vglGetPel(0, 2), 3);

    vglBuffer(offscreen);
    vglUpdate();
    vglBuffer(pcVgaMem);
    EXPECT_EQ(inked(), 64000);
}

TEST_F(Surface, OffScreenBufferUntilInit) {
    static uint8_t offscreen[64000];
    vglBuffer(offscreen);
    EXPECT_EQ(_BUFFER, offscreen);
    vglClear(6);
    vglPutPel(5, 5, 7);
    EXPECT_EQ(offscreen[5 * 320 + 5], 7);
    EXPECT_EQ(pcVgaMem[0], 0);  // nothing reaches the screen until copied
    vglTerm();
    EXPECT_EQ(_BUFFER, offscreen);  // a mode set leaves the surface alone
    vglInit();
    EXPECT_EQ(_BUFFER, pcVgaMem);
    vglPutPel(1, 1, 3);
    vglCopy(0, 0, 320, 200);  // the screen onto itself: no change
    EXPECT_EQ(drawn(), Pixels({{1, 1}}));
}

TEST_F(Surface, WaitingCopiesStartAtTheNextRetrace) {
    static uint8_t offscreen[64000];
    vglBuffer(offscreen);
    vglClear(2);
    uint32_t frame = pcFrame();
    vglUpdateLW(1);
    EXPECT_EQ(pcFrame(), frame + 1);
    EXPECT_EQ(pcVgaMem[319], 2);
    EXPECT_EQ(pcVgaMem[320], 0);
    vglCopyW(0, 1, 2, 1);
    EXPECT_EQ(pcFrame(), frame + 2);
    EXPECT_EQ(pcVgaMem[321], 2);
    EXPECT_EQ(pcVgaMem[322], 0);
    vglUpdateW();
    EXPECT_EQ(pcFrame(), frame + 3);
    EXPECT_EQ(pcVgaMem[63999], 2);
}

TEST_F(Surface, NothingOfZeroSize) {
    const uint8_t block[4] = {1, 2, 3, 4};
    vglBox(5, 5, 4, 0, 1);
    vglCopy(5, 5, 4, 0);
    vglPut(5, 5, 4, 0, block);
    vglPutSprite(5, 5, 4, 0, block);
    vglPutSprite(5, 5, 0, 1, block);
    vglHLine(5, 5, 0, 1);
    vglBox(5, 5, -3, 2, 1);
    vglBox(5, 5, 2, -3, 1);
    EXPECT_EQ(inked(), 0);
}

// Runs go on across row ends within the surface; what lies outside it, or on
// a row it does not have, is cut, and the rest is still drawn.
TEST_F(Surface, RunsWrapWithinTheSurfaceAndStopAtItsEdges) {
    constexpr int kGuard = 4096;
    static uint8_t memory[kGuard + 64000 + kGuard];
    std::memset(memory, 0xEE, sizeof memory);
    uint8_t* surface = memory + kGuard;
    std::memset(surface, 0, 64000);
    vglBuffer(surface);

    vglHLine(0, 318, 4, 1);
    EXPECT_EQ(drawn(), run(318, 4));
    vglClear(0);

    const uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vglPut(-2, 0, 4, 2, block);  // cut in front: the block's own bytes stay in step
    EXPECT_EQ(drawn(), run(0, 2) + run(318, 4));
    EXPECT_EQ(vglGetPel(0, 0), 3);
    EXPECT_EQ(vglGetPel(318, 0), 5);
    EXPECT_EQ(vglGetPel(1, 1), 8);
    vglClear(0);

    vglBox(300, 198, 50, 5, 1);  // the last run passes the end; rows 200-202 do not exist
    EXPECT_EQ(drawn(), run(198 * 320 + 300, 50) + run(199 * 320 + 300, 20));
    vglClear(0);

    vglBox(0, -3, 2, 5, 1);
    vglPutSprite(-5, 199, 10, 3, std::vector<uint8_t>(30, 1).data());
    vglPutPel(0, 200, 1);
    vglPutPel(-1, 0, 1);
    vglPutPel(320, 199, 1);
    vglLine(-10, -10, 330, 210, 1);
    EXPECT_EQ(vglGetPel(-1, 0), 0);
    EXPECT_EQ(vglGetPel(0, 200), 0);
    vglClearL(300, 1);
    EXPECT_EQ(inked(), 64000);

    vglInit();
    std::memset(pcVgaMem + 64000, 0xEE, PC_VGA_SIZE - 64000);
    vglBuffer(surface);
    vglCopy(310, 195, 40, 10);
    vglUpdateL(300);
    for (size_t k = 64000; k < PC_VGA_SIZE; k++) ASSERT_EQ(pcVgaMem[k], 0xEE) << k;
    for (int k = 0; k < kGuard; k++) {
        ASSERT_EQ(memory[k], 0xEE) << k;
        ASSERT_EQ(memory[kGuard + 64000 + k], 0xEE) << k;
    }
}

}  // namespace
