// SPDX-License-Identifier: MIT
// The crunched-screen decoder on its code table, at the edges of text memory,
// and the built-in title screen cell by cell.
#include "uncrunch/uncrunch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "console/console.h"
#include "pc/host.h"

namespace {

constexpr uint8_t kOldChar = '.', kOldAttr = 0x5A;  // what every cell shows before a decode
constexpr int kCells = int(PC_TEXT_SIZE / 2);

using Cells = std::map<int, std::pair<uint8_t, uint8_t>>;  // cell index -> character, attribute

int cellAt(int col, int row) { return (row - 1) * 80 + col - 1; }

class Uncrunch : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        for (int k = 0; k < kCells; k++) pcTextMem[2 * k] = kOldChar, pcTextMem[2 * k + 1] = kOldAttr;
    }
    static void decode(const std::string& stream, int destCell) {
        UNCRUNCH(reinterpret_cast<const uint8_t*>(stream.data()), uint16_t(stream.size()), pcTextMem + 2 * destCell);
    }
    // Every cell that no longer shows what it showed before.
    static Cells written() {
        Cells out;
        for (int k = 0; k < kCells; k++) {
            if (pcTextMem[2 * k] != kOldChar || pcTextMem[2 * k + 1] != kOldAttr) {
                out[k] = {pcTextMem[2 * k], pcTextMem[2 * k + 1]};
            }
        }
        return out;
    }
};

TEST_F(Uncrunch, CodeTable) {
    const int d = cellAt(10, 3);  // the destination of every case
    struct Case {
        const char* what;
        std::string stream;
        Cells expected;
    } cases[] = {
        {"empty stream", "", {}},
        {"colour codes only", std::string("\x0F\x11\x1B\x1C", 4), {}},
        {"starts black on black", "A", {{d, {'A', 0x00}}}},
        {"foreground then background", "\x0E\x11" "A", {{d, {'A', 0x1E}}}},
        {"foreground keeps background and blink", "\x14\x1B\x03" "A", {{d, {'A', 0xC3}}}},
        {"background keeps foreground and blink", "\x0F\x1B\x12" "A\x10" "B",
         {{d, {'A', 0xAF}}, {d + 1, {'B', 0x8F}}}},
        {"two blink toggles cancel", "\x07\x1B\x1B" "A", {{d, {'A', 0x07}}}},
        {"1Ch to 1Fh do nothing", "\x0C\x1C\x1D\x1E\x1F" "A", {{d, {'A', 0x0C}}}},
        {"blank run of one", std::string("\x02\x19\x00", 3), {{d, {' ', 0x02}}}},
        {"character run of one", std::string("\x02\x1A\x00\xDB", 4), {{d, {0xDB, 0x02}}}},
        {"new line returns to the destination's column", "ab\x18" "c\x18\x18" "d",
         {{d, {'a', 0}}, {d + 1, {'b', 0}}, {cellAt(10, 4), {'c', 0}}, {cellAt(10, 6), {'d', 0}}}},
        {"a run cut off at the end writes nothing", "A\x1A\x05", {{d, {'A', 0}}}},
        {"a blank run cut off at the end writes nothing", "A\x19", {{d, {'A', 0}}}},
    };
    for (const Case& c : cases) {
        SetUp();
        decode(c.stream, d);
        EXPECT_EQ(written(), c.expected) << c.what;
    }

    // 75 x's from column 10 run past column 80 into row 4; the new line
    // still goes to column 10 of row 4, below the line start.
    SetUp();
    decode("\x1A\x4A" "x\x18" "y", d);
    Cells expected;
    for (int k = 0; k < 75; k++) expected[d + k] = {'x', 0};
    expected[cellAt(10, 4)] = {'y', 0};
    EXPECT_EQ(written(), expected);
}

TEST_F(Uncrunch, LongRunsAndEveryCharacter) {
    decode("\x1A\xFF*\x19\xFF" "B", 0);  // 256 stars, 256 blanks, then B
    Cells cells = written();
    ASSERT_EQ(cells.size(), 513u);
    for (int k = 0; k < 256; k++) ASSERT_EQ(cells[k], std::make_pair(uint8_t('*'), uint8_t(0))) << k;
    for (int k = 256; k < 512; k++) ASSERT_EQ(cells[k], std::make_pair(uint8_t(' '), uint8_t(0))) << k;
    EXPECT_EQ(cells[512], std::make_pair(uint8_t('B'), uint8_t(0)));

    SetUp();
    std::string all;
    for (int ch = 0x20; ch <= 0xFF; ch++) all += char(ch);
    decode("\x0F" + all, 0);
    cells = written();
    ASSERT_EQ(cells.size(), 224u);
    for (int ch = 0x20; ch <= 0xFF; ch++) {
        EXPECT_EQ(pcTextMem[2 * (ch - 0x20)], ch);
        EXPECT_EQ(pcTextMem[2 * (ch - 0x20) + 1], 0x0F);
    }
}

TEST_F(Uncrunch, NothingIsWrittenPastTextMemory) {
    uint8_t vgaBefore[64];
    std::memcpy(vgaBefore, pcVgaMem, sizeof vgaBefore);
    const int lastCell = kCells - 1;
    decode("\x1A\xFF#", lastCell);  // only the last cell has room
    EXPECT_EQ(written(), (Cells{{lastCell, {'#', 0}}}));

    SetUp();
    decode(std::string(300, '\x18') + "A\x19\xFF", 0);  // line start far below text memory
    EXPECT_TRUE(written().empty());

    SetUp();
    // A destination outside text memory, or one whose cell would straddle its end.
    UNCRUNCH(reinterpret_cast<const uint8_t*>("\x1A\xFF#"), 3, pcVgaMem);
    UNCRUNCH(reinterpret_cast<const uint8_t*>("\x1A\xFF#"), 3, pcTextMem + PC_TEXT_SIZE - 1);
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(std::memcmp(pcVgaMem, vgaBefore, sizeof vgaBefore), 0);
}

TEST_F(Uncrunch, TitleScreenCellByCell) {
    struct Span {
        int row, col, n;
        uint8_t ch;  // 0: the characters of the stream from `offset`
        uint8_t attr;
        int offset;
    };
    const Span spans[] = {
        {1, 1, 79, ' ', 0x20, 0},   {1, 80, 1, 0xDB, 0x08, 0},  // top bar
        {2, 1, 1, ' ', 0x08, 0},    {2, 2, 79, 0xDF, 0x08, 0},  // its edge
        {4, 1, 27, ' ', 0x08, 0},   {4, 28, 25, 0, 0x0A, 17},   // the welcome line
        {5, 1, 28, ' ', 0x0A, 0},   {5, 29, 24, 0, 0x0A, 45},   // the package title
        {7, 1, 1, ' ', 0x0A, 0},    {7, 2, 79, 0xDC, 0x08, 0},  // the lower bar's edge
        {8, 1, 79, ' ', 0x28, 0},   {8, 80, 1, 0xDB, 0x08, 0},  // the lower bar
        {23, 1, 35, 0, 0x1F, 99},   {23, 36, 4, ' ', 0x1F, 0},  // the help bar
        {23, 40, 8, 0, 0x1F, 136},  {23, 48, 5, ' ', 0x1F, 0},
        {23, 53, 28, 0, 0x1F, 146},  // the author credit
    };
    Cells expected;
    for (const Span& s : spans) {
        for (int k = 0; k < s.n; k++) {
            expected[cellAt(s.col + k, s.row)] = {s.ch ? s.ch : IMAGEDATA[s.offset + k], s.attr};
        }
    }
    expected.erase(cellAt(80, 23));  // the credit ends in a blank, written below
    conTextAttr(0x4E);
    pcSetCursor(5, 6);

    DisplayAnsi();
    Cells cells = written();
    EXPECT_EQ(cells[cellAt(80, 23)], std::make_pair(uint8_t(' '), uint8_t(0x1F)));
    cells.erase(cellAt(80, 23));
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(IMAGEDATA_LENGTH, 177);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(IMAGEDATA) + 99, 35), "Commands: Select=Up/Down Arrow keys");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(IMAGEDATA) + 136, 8), "ESC=QUIT");
    for (int k = 17; k < 42; k++) EXPECT_GE(IMAGEDATA[k], 0x20) << "welcome line, offset " << k;
    for (int k = 45; k < 69; k++) EXPECT_GE(IMAGEDATA[k], 0x20) << "package title, offset " << k;
    for (int k = 146; k < 174; k++) EXPECT_GE(IMAGEDATA[k], 0x20) << "author credit, offset " << k;
    // Neither the console's attribute nor the cursor is the decoder's business.
    EXPECT_EQ(conAttr(), 0x4E);
    EXPECT_EQ(pcCursorCol(), 5);
    EXPECT_EQ(pcCursorRow(), 6);
}

// The title screen built from the bundled package's three lines writes the
// very cells the built-in stream writes, and no other.
TEST_F(Uncrunch, TitleBuiltFromTheBundledLinesIsTheBuiltInOne) {
    DisplayAnsi();
    const Cells builtIn = written();
    SetUp();
    Set_title("Welcome to the history of", "fractals, 1872 to 1990", "Edited by the readfile team");
    DisplayAnsi();
    EXPECT_EQ(written(), builtIn);
}

// Other lengths: each title line centred, both written to the same end
// column, the credit ending in column 79 with the bar's blank after it.
TEST_F(Uncrunch, TitleOfOtherLengths) {
    struct Case {
        std::string title, subtitle, credit;
        int titleCol, subtitleCol, end, creditCol;
    } cases[] = {
        {"A", "Three", "X", 40, 38, 42, 79},
        {std::string(80, 'T'), "s", std::string(31, 'C'), 1, 40, 80, 49},
        {"", "", "", 41, 41, 40, 80},
    };
    auto cell = [](int col, int row) { return std::make_pair(pcTextMem[cellAt(col, row) * 2], pcTextMem[cellAt(col, row) * 2 + 1]); };
    for (const Case& c : cases) {
        SetUp();
        Set_title(c.title.c_str(), c.subtitle.c_str(), c.credit.c_str());
        DisplayAnsi();
        const std::string what = "title of " + std::to_string(c.title.size());
        for (size_t k = 0; k < c.title.size(); k++) EXPECT_EQ(cell(c.titleCol + int(k), 4).first, uint8_t(c.title[k])) << what;
        for (size_t k = 0; k < c.subtitle.size(); k++) EXPECT_EQ(cell(c.subtitleCol + int(k), 5).first, uint8_t(c.subtitle[k])) << what;
        for (int row : {4, 5}) {
            for (int col = 1; col <= c.end; col++) EXPECT_NE(cell(col, row).second, kOldAttr) << what << " row " << row;
            if (c.end < 80) {
                EXPECT_EQ(cell(c.end + 1, row), std::make_pair(kOldChar, kOldAttr)) << what << " row " << row;
            }
        }
        for (size_t k = 0; k < c.credit.size(); k++) EXPECT_EQ(cell(c.creditCol + int(k), 23).first, uint8_t(c.credit[k])) << what;
        EXPECT_EQ(cell(80, 23), std::make_pair(uint8_t(' '), uint8_t(0x1F))) << what;
        EXPECT_EQ(cell(40, 23).first, 'E') << what;  // ESC=QUIT stays
        EXPECT_EQ(cell(1, 8), std::make_pair(uint8_t(' '), uint8_t(0x28))) << what;
    }
}

}  // namespace
