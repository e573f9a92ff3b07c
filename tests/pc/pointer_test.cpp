// SPDX-License-Identifier: MIT
// The pointer: taps and scrolls become the keys that do the same on the
// screen the program says it shows.
#include <gtest/gtest.h>

#include <vector>

#include "pc/host.h"

namespace {

class Pointer : public ::testing::Test {
protected:
    void SetUp() override { pcReset(); }
    static std::vector<uint16_t> drain() {
        std::vector<uint16_t> words;
        while (pcKeysQueued()) words.push_back(pcReadKey());
        return words;
    }
    // A menu of five labels at column 20, rows 10 to 14 (entry 0 on row 9).
    static void menu(int highlight) {
        static const char* const labels[] = {" ", "I)  One", "II) Two", "III) Three", "IV) Four", "X)  Back"};
        pcViewMenu(labels, 6, 19, 8, highlight);
    }
};

enum : uint16_t { UP = 0x4800, DOWN = 0x5000, ENTER = 0x1C0D, PGUP = 0x4900, PGDN = 0x5100 };

TEST_F(Pointer, TapOnALabelMovesTheShortWayAndEnters) {
    struct Case {
        int highlight, col, row;
        std::vector<uint16_t> keys;
    } cases[] = {
        {0, 19, 9, {DOWN, ENTER}},              // none highlighted: Down gives entry 1
        {0, 19, 13, {UP, ENTER}},               // ... and Up the last
        {0, 20, 11, {DOWN, DOWN, DOWN, ENTER}}, // entry 3 from none
        {2, 25, 10, {ENTER}},                   // the highlighted label itself
        {1, 19, 13, {UP, ENTER}},               // 1 to 5 wraps upwards
        {5, 19, 9, {DOWN, ENTER}},              // 5 to 1 wraps downwards
        {1, 19, 11, {DOWN, DOWN, ENTER}},
        {4, 28, 11, {UP, ENTER}},               // the last cell of "III) Three" (columns 19..28)
    };
    for (const Case& c : cases) {
        menu(c.highlight);
        pcPointerTap(c.col, c.row);
        EXPECT_EQ(drain(), c.keys) << "highlight " << c.highlight << " at " << c.col << "," << c.row;
    }
}

TEST_F(Pointer, TapsOutsideTheLabelsDoNothing) {
    struct Case {
        int col, row;
    } cases[] = {{19, 8}, {18, 9}, {29, 11}, {19, 14}, {0, 0}, {79, 24}, {-5, 9}, {19, 9999}};
    for (const Case& c : cases) {
        menu(1);
        pcPointerTap(c.col, c.row);
        EXPECT_TRUE(drain().empty()) << c.col << "," << c.row;
    }
}

TEST_F(Pointer, DocumentPagesByHalfAndScrollsByLines) {
    pcViewDocument("intro.txt", 1, 200, 1, 24);
    pcPointerTap(40, 1);
    EXPECT_EQ(drain(), std::vector<uint16_t>{PGUP});
    pcPointerTap(40, 12);
    EXPECT_EQ(drain(), std::vector<uint16_t>{PGUP});
    pcPointerTap(40, 13);
    EXPECT_EQ(drain(), std::vector<uint16_t>{PGDN});
    pcPointerScroll(3);
    EXPECT_EQ(drain(), (std::vector<uint16_t>{DOWN, DOWN, DOWN}));
    pcPointerScroll(-2);
    EXPECT_EQ(drain(), (std::vector<uint16_t>{UP, UP}));
}

TEST_F(Pointer, AnyKeyAndPicturesTakeATapAsEnter) {
    pcViewAnyKey();
    pcPointerTap(3, 3);
    EXPECT_EQ(drain(), std::vector<uint16_t>{ENTER});
    pcViewPicture("plate1.pic", "I)  One");
    pcPointerTap(0, 0);
    EXPECT_EQ(drain(), std::vector<uint16_t>{ENTER});
    EXPECT_STREQ(pcView().caption, "I)  One");
    pcPointerScroll(3);  // nothing to scroll
    pcViewNone();
    pcPointerTap(0, 0);
    EXPECT_TRUE(drain().empty());
}

TEST_F(Pointer, FloodsAreBounded) {
    menu(0);
    for (int k = 0; k < 1000; k++) pcPointerTap(19, 11);  // taps while keys wait are dropped
    EXPECT_EQ(pcKeysQueued(), 4);
    drain();
    pcViewDocument("intro.txt", 1, 200, 1, 24);
    for (int k = 0; k < 1000; k++) pcPointerScroll(3);
    EXPECT_EQ(pcKeysQueued(), 24);
}

TEST_F(Pointer, EveryChangeOfViewIsSeen) {
    const uint32_t before = pcView().serial;
    menu(1);
    menu(2);
    EXPECT_EQ(pcView().serial, before + 2);
    EXPECT_EQ(pcView().highlight, 2);
    EXPECT_STREQ(pcView().labels[3], "III) Three");
}

}  // namespace
