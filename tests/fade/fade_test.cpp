// SPDX-License-Identifier: MIT
// Palette loading, fades and cycles, seen as the DAC loads the machine logs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/host.h"
#include "vgl/vgl.h"

namespace {

struct Load {
    uint32_t frame;
    int first, count;
    std::vector<uint8_t> rgb;
};
std::vector<Load> loads;

void record(const PcEvent& e) {
    if (e.kind != PC_EVENT_DAC) return;
    Load load{pcFrame(), e.first, e.count, {}};
    load.rgb.assign(pcDac + e.first * 3, pcDac + (e.first + e.count) * 3);
    loads.push_back(load);
}
void nextFrame(int) { pcAdvanceFrame(); }
const PcHost kRecorder = {nextFrame, nullptr, record, nullptr};

class Fade : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        pcSetHost(&kRecorder);
        loads.clear();
        std::memset(Pal, 0, sizeof Pal);
        for (int j = 0; j < 768; j++) palette[j] = int8_t(j % 64);
    }
    void TearDown() override { pcSetHost(nullptr); }

    // The palette every byte of which is (p * k) >> 5.
    static std::vector<uint8_t> scaled(const int8_t* p, int bytes, int k) {
        std::vector<uint8_t> out;
        for (int j = 0; j < bytes; j++) out.push_back(uint8_t(p[j] * k >> 5));
        return out;
    }
    // One load a frame, on consecutive frames.
    static void expectConsecutive() {
        for (size_t k = 0; k < loads.size(); k++) EXPECT_EQ(loads[k].frame, loads[0].frame + k) << "load " << k;
    }
    static void expectPaced(int first, int count) {
        expectConsecutive();
        for (const Load& l : loads) {
            EXPECT_EQ(l.first, first);
            EXPECT_EQ(l.count, count);
        }
    }
    int8_t palette[768];
};

TEST_F(Fade, FullFadesTake32FramesAndMeetWithoutAJump) {
    vglFadeIn(palette);
    ASSERT_EQ(loads.size(), 32u);
    expectPaced(0, 256);
    EXPECT_EQ(loads.front().rgb, std::vector<uint8_t>(768, 0));
    EXPECT_EQ(loads[16].rgb, scaled(palette, 768, 16));
    EXPECT_EQ(loads.back().rgb, scaled(palette, 768, 31));
    EXPECT_EQ(loads.back().rgb[63], 61);  // full intensity shows as 61
    EXPECT_EQ(loads.back().rgb[32], 31);
    for (const Load& l : loads) EXPECT_EQ(l.rgb[1], 0);  // 1 stays 0 throughout
    std::vector<uint8_t> lastIn = loads.back().rgb;

    loads.clear();
    vglFadeOut(palette);
    ASSERT_EQ(loads.size(), 32u);
    expectPaced(0, 256);
    EXPECT_EQ(loads.front().rgb, lastIn);
    EXPECT_EQ(loads.back().rgb, std::vector<uint8_t>(768, 0));
    EXPECT_EQ(std::vector<int8_t>(Pal, Pal + 768), std::vector<int8_t>(768, 0));
}

TEST_F(Fade, BlackIsOneLoadOfZeros) {
    vglFadeIn(palette);
    loads.clear();
    vglBlack();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].rgb, std::vector<uint8_t>(768, 0));
    EXPECT_EQ(std::vector<uint8_t>(pcDac, pcDac + 768), std::vector<uint8_t>(768, 0));
    EXPECT_EQ(std::vector<int8_t>(Pal, Pal + 768), std::vector<int8_t>(768, 0));
}

TEST_F(Fade, PartFadesTouchOnlyTheirRange) {
    std::vector<uint8_t> dacBefore(pcDac, pcDac + 768);
    Pal[48] = 7;  // past the range's 48 bytes: must survive
    vglPartFadeIn(16, 16, palette);
    ASSERT_EQ(loads.size(), 32u);
    expectPaced(16, 16);
    EXPECT_EQ(loads.back().rgb, scaled(palette, 48, 31));  // read from the palette's entry 0 on
    EXPECT_EQ(std::vector<uint8_t>(pcDac, pcDac + 48), std::vector<uint8_t>(dacBefore.begin(), dacBefore.begin() + 48));
    EXPECT_EQ(std::vector<uint8_t>(pcDac + 96, pcDac + 768), std::vector<uint8_t>(dacBefore.begin() + 96, dacBefore.end()));
    EXPECT_EQ(Pal[48], 7);

    loads.clear();
    vglPartFadeOut(16, 16, palette);
    ASSERT_EQ(loads.size(), 32u);
    expectPaced(16, 16);
    EXPECT_EQ(loads.front().rgb, scaled(palette, 48, 31));
    EXPECT_EQ(loads.back().rgb, std::vector<uint8_t>(48, 0));
    EXPECT_EQ(Pal[48], 7);
}

TEST_F(Fade, SetPartPalLoadsOnlyItsRange) {
    std::vector<uint8_t> dacBefore(pcDac, pcDac + 768);
    int8_t table[762];
    for (int j = 0; j < 762; j++) table[j] = int8_t(63 - j % 64);
    vglSetPartPal(1, 254, table);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].frame, 1u);  // after a retrace
    for (int j = 0; j < 762; j++) ASSERT_EQ(pcDac[3 + j], uint8_t(table[j])) << j;
    for (int j : {0, 1, 2, 765, 766, 767}) EXPECT_EQ(pcDac[j], dacBefore[j]) << j;
}

TEST_F(Fade, CyclesRotateTheRangeOneRegisterAFrame) {
    int8_t original[768];
    std::memcpy(original, palette, sizeof palette);
    std::vector<uint8_t> dacBefore(pcDac, pcDac + 768);

    vglPartCycleL(1, 254, palette);  // entries 0..253 shown in registers 1..254
    EXPECT_EQ(std::memcmp(palette, original + 3, 253 * 3), 0);
    EXPECT_EQ(std::memcmp(palette + 253 * 3, original, 3), 0);
    EXPECT_EQ(std::memcmp(palette + 254 * 3, original + 254 * 3, 6), 0);  // outside the range
    for (int j = 0; j < 254 * 3; j++) ASSERT_EQ(pcDac[3 + j], uint8_t(palette[j])) << j;
    for (int j : {0, 1, 2, 765, 766, 767}) EXPECT_EQ(pcDac[j], dacBefore[j]) << j;

    vglPartCycleR(1, 254, palette);
    EXPECT_EQ(std::memcmp(palette, original, sizeof palette), 0);

    for (int k = 0; k < 5; k++) vglPartCycleR(10, 5, palette);  // num calls come full circle
    EXPECT_EQ(std::memcmp(palette, original, sizeof palette), 0);
    vglPartCycleL(0, 1, palette);
    EXPECT_EQ(std::memcmp(palette, original, sizeof palette), 0);

    ASSERT_EQ(loads.size(), 8u);
    expectConsecutive();
}

// Every range function clips its range to the 256 registers, as the loads
// do: nothing at all for an empty range, and the registers up to 255 for one
// that runs past it. The palette given holds exactly what the clipped range
// reads, so the ASan build sees any byte read or written past it.
TEST_F(Fade, RangesAreClippedToTheRegisters) {
    using Range = int (*)(int16_t, int16_t, int8_t*);
    const struct {
        const char* what;
        Range call;
        int frames;  // loads for a range that is not empty
    } functions[] = {
        {"vglPartFadeIn", [](int16_t f, int16_t n, int8_t* p) { return vglPartFadeIn(f, n, p); }, 32},
        {"vglPartFadeOut", [](int16_t f, int16_t n, int8_t* p) { return vglPartFadeOut(f, n, p); }, 32},
        {"vglPartCycleL", vglPartCycleL, 1},
        {"vglPartCycleR", vglPartCycleR, 1},
    };
    const struct {
        int16_t first, num;
        int loaded;  // registers of the clipped range
    } ranges[] = {
        {0, 300, 256}, {200, 100, 56}, {255, 2, 1}, {255, 1, 1}, {0, 0, 0}, {10, 0, 0},
        {10, -5, 0}, {-1, 10, 0}, {256, 1, 0}, {-32768, 32767, 0}, {0, 32767, 256},
    };
    for (const auto& f : functions) {
        for (const auto& r : ranges) {
            SCOPED_TRACE(std::string(f.what) + "(" + std::to_string(r.first) + ", " + std::to_string(r.num) + ")");
            loads.clear();
            std::memset(Pal, 0x11, sizeof Pal);
            std::vector<int8_t> p(size_t(r.loaded) * 3 + (r.loaded ? 0 : 1), 7);
            f.call(r.first, r.num, p.data());
            ASSERT_EQ(loads.size(), r.loaded ? size_t(f.frames) : 0u);
            for (const Load& l : loads) {
                EXPECT_EQ(l.first, r.first);
                EXPECT_EQ(l.count, r.loaded);
            }
            for (int j = r.loaded * 3; j < 768; j++) ASSERT_EQ(Pal[j], 0x11) << j;  // the rest of Pal is kept
        }
    }
}

}  // namespace
