// SPDX-License-Identifier: MIT
// The menu engine in process: what it draws, where the cursor rests, when it
// calls its entries' actions and when it returns; and the main menu's two
// ways out.
#include "readfile/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "console/console.h"
#include "pc/host.h"
#include "tests/support/bundled.h"
#include "readfile/readfile.h"

namespace {

// Ends a menu that would wait for a key nobody will press.
struct KeysUsedUp {};
void idle(int reason) {
    if (reason == PC_IDLE_KEY) throw KeysUsedUp{};
    pcAdvanceFrame();
}
const PcHost kHost = {idle, nullptr, nullptr, nullptr};

enum : uint16_t { UP = 0x4800, DOWN = 0x5000, ENTER = 0x1C0D, ESC = 0x011B };

constexpr uint8_t kOldChar = '.', kOldAttr = 0x5A;

const char* labels[] = {" ", "one", "two", "three"};
constexpr int kCol = 30, kRow = 5;

std::vector<int16_t> entered;
// An action that leaves a cleared screen and ends the menu on its last entry.
int clearAndRecord(const MenuView&, int16_t entry) {
    entered.push_back(entry);
    conClear();
    return entry != 3;
}

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        conReset();
        pcSetHost(&kHost);
        entered.clear();
        for (size_t k = 0; k < PC_TEXT_PAGE; k += 2) pcTextMem[k] = kOldChar, pcTextMem[k + 1] = kOldAttr;
    }
    void TearDown() override { pcSetHost(nullptr); }

    static void press(std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) pcKeyDown(uint8_t(w >> 8), 0, w);
    }
    static int loop() { return Menu_loop({labels, 4, kCol, kRow, 0}, clearAndRecord); }
    static uint8_t charAt(int col, int row) { return pcTextMem[((row - 1) * 80 + col - 1) * 2]; }
    static uint8_t attrAt(int col, int row) { return pcTextMem[((row - 1) * 80 + col - 1) * 2 + 1]; }
    static void expectCursor(int col, int row) {
        EXPECT_EQ(pcCursorCol() + 1, col);
        EXPECT_EQ(pcCursorRow() + 1, row);
    }
    // The attribute of each label's first cell, entries 0 to 3.
    static std::vector<uint8_t> labelAttrs() {
        std::vector<uint8_t> out;
        for (int k = 0; k < 4; k++) out.push_back(attrAt(kCol, kRow + k));
        return out;
    }
};

TEST_F(Menu, OpensWithNoHighlightAndTheCursorOnTheFirstLabel) {
    EXPECT_THROW(loop(), KeysUsedUp);
    EXPECT_EQ(labelAttrs(), (std::vector<uint8_t>{0x0F, 0x0F, 0x0F, 0x0F}));
    EXPECT_EQ(charAt(kCol + 4, kRow + 3), 'e');
    EXPECT_EQ(charAt(kCol + 5, kRow + 3), kOldChar);  // labels cover only their own length
    expectCursor(kCol, kRow + 1);
}

TEST_F(Menu, EscapeLeavesWithoutAnAction) {
    press({DOWN, ESC, DOWN});
    EXPECT_EQ(loop(), 0);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(pcKeysQueued(), 1);  // nothing read after Escape
    EXPECT_EQ(labelAttrs(), (std::vector<uint8_t>{0x0F, 0x0E, 0x0F, 0x0F}));
    EXPECT_EQ(charAt(1, 1), kOldChar);  // no repaint
    expectCursor(kCol, kRow + 1);
}

TEST_F(Menu, EnterRunsTheCurrentEntryWhichStaysCurrent) {
    press({ENTER, DOWN, DOWN, ENTER});
    EXPECT_THROW(loop(), KeysUsedUp);
    EXPECT_EQ(entered, (std::vector<int16_t>{0, 2}));
    // The action cleared the screen; the highlight is drawn again after it.
    EXPECT_EQ(charAt(kCol, kRow + 2), 't');
    EXPECT_EQ(attrAt(kCol, kRow + 2), 0x0E);
    EXPECT_EQ(charAt(kCol, kRow + 1), ' ');
    expectCursor(kCol, kRow + 2);

    SetUp();
    press({DOWN, DOWN, ENTER, DOWN});  // movement goes on from the chosen entry
    EXPECT_THROW(loop(), KeysUsedUp);
    EXPECT_EQ(attrAt(kCol, kRow + 2), 0x0F);
    EXPECT_EQ(attrAt(kCol, kRow + 3), 0x0E);
    expectCursor(kCol, kRow + 3);
}

TEST_F(Menu, AnActionEndingTheMenuReturnsAfterTheHighlight) {
    press({UP, ENTER, DOWN});
    EXPECT_EQ(loop(), 0);
    EXPECT_EQ(entered, (std::vector<int16_t>{3}));
    EXPECT_EQ(pcKeysQueued(), 1);
    EXPECT_EQ(charAt(kCol, kRow + 3), 't');
    EXPECT_EQ(attrAt(kCol, kRow + 3), 0x0E);
    expectCursor(kCol, kRow + 3);
}

// Escape ends the main menu at once; the quit entry repaints first.
TEST_F(Menu, MainMenuEscapeAndQuit) {
    const char* const* mainLabels = bundledLabels("main");
    const char* commands[11];
    std::copy(mainLabels, mainLabels + 11, commands);

    press({ESC});
    Getcommands(commands, 11);
    EXPECT_EQ(charAt(1, 1), kOldChar);
    EXPECT_EQ(charAt(20, 20), mainLabels[10][0]);
    EXPECT_EQ(attrAt(20, 20), 0x0F);

    SetUp();
    press({UP, ENTER});
    Getcommands(commands, 11);
    EXPECT_EQ(attrAt(1, 1), 0x20);  // the title screen's green bar
    EXPECT_NE(charAt(1, 25), kOldChar);  // the screen was cleared
    EXPECT_EQ(attrAt(20, 11), 0x0F);
    EXPECT_EQ(attrAt(20, 20), 0x0E);  // the quit entry, highlighted after the repaint
    expectCursor(20, 20);
}

}  // namespace
