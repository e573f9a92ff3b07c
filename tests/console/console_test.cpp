// SPDX-License-Identifier: MIT
// The text console's write rules, attribute rules and key reads.
#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/host.h"

namespace {

std::vector<std::string> events;
void record(const PcEvent& e) { events.push_back(e.kind == PC_EVENT_BELL ? "bell" : "event " + std::to_string(e.kind)); }
const PcHost kRecorder = {nullptr, nullptr, record, nullptr};

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        conReset();
        events.clear();
        pcSetHost(&kRecorder);
    }
    void TearDown() override { pcSetHost(nullptr); }

    // The characters of screen row `row` from column `col`, `n` cells.
    static std::string text(int col, int row, int n) {
        std::string s;
        for (int k = 0; k < n; k++) s += char(pcTextMem[((row - 1) * 80 + col - 1 + k) * 2]);
        return s;
    }
    static uint8_t attrAt(int col, int row) { return pcTextMem[((row - 1) * 80 + col - 1) * 2 + 1]; }
    static void expectCursor(int col, int row) {
        EXPECT_EQ(conWhereX(), col);
        EXPECT_EQ(conWhereY(), row);
    }
};

TEST_F(Console, BellSoundsWithoutMovingTheCursor) {
    conGotoXY(5, 3);
    conPuts("a\ab");
    EXPECT_EQ(text(5, 3, 3), "ab ");
    EXPECT_EQ(events, std::vector<std::string>{"bell"});
}

TEST_F(Console, ControlCharactersMoveTheCursor) {
    conGotoXY(1, 2);
    conPuts("\bX");  // backspace stops at the left edge
    EXPECT_EQ(text(1, 2, 2), "X ");
    conPuts("ab\bc");
    EXPECT_EQ(text(1, 2, 4), "Xac ");
    conPuts("\nd");  // line feed keeps the column
    EXPECT_EQ(text(4, 3, 1), "d");
    conPuts("\re");
    EXPECT_EQ(text(1, 3, 1), "e");
    expectCursor(2, 3);
}

// A glyph in the window's right column moves the cursor to the left column
// of the next row at once; a move below the bottom row scrolls the window.
TEST_F(Console, WritingPastTheRightEdgeGoesOnAtTheNextRowAtOnce) {
    struct Cell {
        int col, row;  // screen
        std::string text;
    };
    struct Case {
        int left, top, right, bottom;  // the window, on the screen
        int col, row;                  // where the write starts, in the window
        std::string s;
        int endCol, endRow;  // the cursor afterwards, in the window
        std::vector<Cell> cells;
    } cases[] = {
        {1, 1, 80, 25, 71, 2, "0123456789", 1, 3, {{71, 2, "0123456789"}, {1, 3, "  "}, {1, 1, "top"}}},
        {1, 1, 80, 25, 71, 2, "0123456789\nY", 2, 4, {{1, 3, " "}, {1, 4, "Y "}}},
        {1, 1, 80, 25, 71, 2, "0123456789\r\nY", 2, 4, {{1, 3, " "}, {1, 4, "Y "}}},
        {1, 1, 80, 25, 79, 4, "abc", 2, 5, {{79, 4, "ab"}, {1, 5, "c "}}},
        // A full bottom row scrolls as its last glyph is written.
        {1, 1, 80, 25, 1, 25, std::string(80, 'z'), 1, 25,
         {{1, 1, "   "}, {1, 24, std::string(80, 'z')}, {1, 25, std::string(80, ' ')}}},
        {1, 1, 80, 25, 1, 25, std::string(80, 'z') + "!", 2, 25, {{1, 24, std::string(80, 'z')}, {1, 25, "! "}}},
        {11, 2, 20, 4, 9, 1, "ab", 1, 2, {{19, 2, "ab"}, {11, 3, " "}, {21, 2, " "}}},
        {11, 2, 20, 4, 9, 1, "ab\nd", 2, 3, {{11, 4, "d "}}},
        {11, 2, 20, 4, 9, 3, "ab", 1, 3, {{19, 3, "ab"}, {11, 4, "  "}, {1, 1, "top"}}},
    };
    for (const Case& c : cases) {
        SetUp();
        conGotoXY(1, 1);
        conPuts("top");
        conWindow(c.left, c.top, c.right, c.bottom);
        conGotoXY(c.col, c.row);
        conPuts(c.s.c_str());
        EXPECT_EQ(conWhereX(), c.endCol) << c.s;
        EXPECT_EQ(conWhereY(), c.endRow) << c.s;
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(text(cell.col, cell.row, int(cell.text.size())), cell.text) << c.s << " at " << cell.col << "," << cell.row;
        }
    }
}

// The write that never scrolls keeps the cursor on the window's last cell
// once it is written, and ends at the next glyph for it or a line feed on
// the bottom row; the control characters that stay on the row still act.
TEST_F(Console, TheNoScrollWriteStopsAtTheLastCell) {
    struct Case {
        int col, row;
        std::string s;
        std::string bottom;  // row 25 afterwards
        int bells;
        int endCol, endRow;
    } cases[] = {
        {1, 25, std::string(84, 'z'), std::string(80, 'z'), 0, 80, 25},
        {1, 25, std::string(80, 'z') + "\bY\aQR", std::string(78, 'z') + "YQ", 1, 80, 25},
        {1, 25, std::string(80, 'z') + "\rab", "ab" + std::string(78, 'z'), 0, 3, 25},
        {1, 25, "ab\ncd", "ab" + std::string(78, ' '), 0, 3, 25},
        {78, 24, "abcdef", "def" + std::string(77, ' '), 0, 4, 25},  // wraps from row 24 as conPuts does
        {71, 24, "0123456789", std::string(80, ' '), 0, 1, 25},
    };
    for (const Case& c : cases) {
        SetUp();
        conGotoXY(1, 1);
        conPuts("top");
        conGotoXY(c.col, c.row);
        conPutsNoScroll(c.s.c_str());
        EXPECT_EQ(text(1, 1, 3), "top") << c.s;
        EXPECT_EQ(text(1, 25, 80), c.bottom) << c.s;
        EXPECT_EQ(std::count(events.begin(), events.end(), "bell"), c.bells) << c.s;
        expectCursor(c.endCol, c.endRow);
    }
}

TEST_F(Console, MovingBelowTheWindowScrollsTheWindowOnly) {
    conGotoXY(1, 1);
    conPuts("outside");
    conWindow(11, 2, 20, 4);
    conTextAttr(0x1E);
    conPuts("one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(text(11, 2, 10), "two       ");
    EXPECT_EQ(text(11, 3, 10), "three     ");
    EXPECT_EQ(text(11, 4, 10), "four      ");
    EXPECT_EQ(attrAt(20, 4), 0x1E);  // the row scrolled in is blank in the current attribute
    EXPECT_EQ(attrAt(21, 4), 0x07);
    EXPECT_EQ(text(1, 1, 7), "outside");
    expectCursor(5, 3);  // inside the window
}

TEST_F(Console, ColoursSetTheirOwnBitsOfTheAttribute) {
    conTextColor(0);
    conTextBackground(10);  // only the low three bits: green
    EXPECT_EQ(conAttr(), 0x20);
    conTextColor(14 | 0x80);  // foreground with blink
    EXPECT_EQ(conAttr(), 0xAE);
    conTextBackground(1);
    EXPECT_EQ(conAttr(), 0x9E);
    conPuts("x");
    EXPECT_EQ(attrAt(1, 1), 0x9E);
}

TEST_F(Console, ClearsUseTheCurrentAttribute) {
    conPuts("abcdef");
    conTextAttr(0x4F);
    conGotoXY(3, 1);
    conClearEol();
    EXPECT_EQ(text(1, 1, 3), "ab ");
    EXPECT_EQ(attrAt(80, 1), 0x4F);
    expectCursor(3, 1);
    conClear();
    EXPECT_EQ(text(1, 1, 2), "  ");
    EXPECT_EQ(attrAt(1, 25), 0x4F);
    expectCursor(1, 1);
}

TEST_F(Console, OverlappingRectanglesCopyCorrectly) {
    for (int row = 1; row <= 4; row++) {
        conGotoXY(1, row);
        conPuts(std::string(1, char('0' + row)).append("abc").c_str());
    }
    conMoveText(1, 1, 4, 3, 2, 2);  // down and right, overlapping
    EXPECT_EQ(text(1, 2, 5), "21abc");
    EXPECT_EQ(text(1, 3, 5), "32abc");
    EXPECT_EQ(text(1, 4, 5), "43abc");
    conMoveText(2, 2, 5, 4, 1, 1);  // and back up and left
    EXPECT_EQ(text(1, 1, 4), "1abc");
    EXPECT_EQ(text(1, 2, 4), "2abc");
}

TEST_F(Console, AnExtendedKeyGivesZeroThenItsScanCode) {
    pcKeyDown(0x48, 1, 0x4800);
    pcKeyDown(0x1E, 0, 0x1E61);
    EXPECT_TRUE(conKeyWaiting());
    EXPECT_EQ(conReadKey(), 0);
    EXPECT_TRUE(conKeyWaiting());  // the scan code is ready at once
    EXPECT_EQ(conReadKey(), 0x48);
    EXPECT_EQ(conReadKey(), 'a');
    EXPECT_FALSE(conKeyWaiting());
}

}  // namespace
