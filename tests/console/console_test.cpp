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

TEST_F(Console, WritingPastTheRightEdgeGoesOnAtTheNextRow) {
    conGotoXY(79, 4);
    conPuts("abc");
    EXPECT_EQ(text(79, 4, 2), "ab");
    EXPECT_EQ(text(1, 5, 2), "c ");
    expectCursor(2, 5);

    conGotoXY(80, 6);
    conPuts("d");         // a wrap is pending at the right edge...
    pcSetMode(PC_MODE_TEXT);  // ...when a mode set homes the cursor
    conPuts("e");
    EXPECT_EQ(text(1, 1, 2), "e ");
}

TEST_F(Console, AFullBottomRowScrollsOnlyWhenMoreFollows) {
    conGotoXY(1, 1);
    conPuts("top");
    conGotoXY(1, 25);
    conPuts(std::string(80, 'z').c_str());
    EXPECT_EQ(text(1, 1, 3), "top");
    EXPECT_EQ(text(1, 25, 80), std::string(80, 'z'));
    conPuts("!");
    EXPECT_EQ(text(1, 1, 3), "   ");
    EXPECT_EQ(text(1, 24, 80), std::string(80, 'z'));
    EXPECT_EQ(text(1, 25, 2), "! ");
}

// The write that never scrolls stops before the character that would move
// below the bottom row; the control characters that stay on it still act.
TEST_F(Console, TheNoScrollWriteStopsAtTheBottomRow) {
    struct Case {
        int col, row;
        std::string s;
        std::string bottom;  // row 25 afterwards
        int bells;
    } cases[] = {
        {1, 25, std::string(84, 'z'), std::string(80, 'z'), 0},
        {1, 25, std::string(80, 'z') + "\bY\aQ", std::string(78, 'z') + "YQ", 1},
        {1, 25, "ab\ncd", "ab" + std::string(78, ' '), 0},
        {78, 24, "abcdef", "def" + std::string(77, ' '), 0},  // wraps from row 24 as conPuts does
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
