// SPDX-License-Identifier: MIT
// The short view: which 24 of the page's 25 rows a terminal of 24 rows
// shows, step by step through a menu, a document's moves and a cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/terminal/view.h"

namespace {

constexpr int kCols = 80, kRows = 25;

// A page whose rows are the given lines (blank where empty).
TermGrid page(const std::vector<std::string>& lines) {
    TermGrid grid;
    grid.cols = kCols;
    grid.rows = kRows;
    grid.cells.assign(size_t(kCols * kRows), TermCell{U' ', 7, 0, 0});
    for (size_t r = 0; r < lines.size() && r < size_t(kRows); r++) {
        for (size_t c = 0; c < lines[r].size() && c < size_t(kCols); c++) grid.cells[r * kCols + c].ch = char32_t(lines[r][c]);
    }
    return grid;
}

void writeLine(TermGrid* grid, int r, const std::string& text) {
    for (int c = 0; c < grid->cols; c++) grid->cells[size_t(r * grid->cols + c)].ch = c < int(text.size()) ? char32_t(text[size_t(c)]) : U' ';
}

std::string rowText(const TermGrid& grid, int r) {
    std::string s;
    for (int c = 0; c < grid.cols; c++) s += char(grid.cells[size_t(r * grid.cols + c)].ch);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// A document page: the status bar with the top line's number, then lines
// top to top + 23.
TermGrid documentPage(int top) {
    std::vector<std::string> lines = {"Commands: ... Line: " + std::to_string(top)};
    for (int k = 0; k < 24; k++) lines.push_back("text line " + std::to_string(top + k));
    return page(lines);
}

TermGrid menuPage(int highlight) {
    std::vector<std::string> lines(25);
    lines[0] = "== title band ==";
    lines[1] = "-- rule --";
    for (int k = 0; k < 10; k++) lines[size_t(10 + k)] = (k == highlight ? "> entry " : "  entry ") + std::to_string(k);
    lines[22] = "Commands: Select=Up/Down";
    return page(lines);
}

TEST(TerminalView, FollowsWhatIsNewAndShowsTheHiddenEdgeForAWhile) {
    const long long s = 1'000'000'000;
    struct Step {
        const char* what;
        TermGrid page;
        long long at;
        int first;  // the window's first page row
        int peek;   // the hidden edge row is shown over its neighbour
    };
    TermGrid statusOnly = documentPage(30);
    writeLine(&statusOnly, 0, "Commands: ... Line: 31");
    TermGrid lastOnly = menuPage(1);
    writeLine(&lastOnly, 24, "a note on the last row");
    const std::vector<Step> steps = {
        {"the menu: its last row is blank", menuPage(0), 0, 0, 0},
        {"the highlight moves", menuPage(1), 1 * s, 0, 0},
        {"the last row alone gets words: shown over row 24", lastOnly, 2 * s, 0, 1},
        {"a document: all 24 lines, the status bar over the first", documentPage(0), 3 * s, 1, 1},
        {"the status bar goes after a while", documentPage(0), 6 * s, 1, 0},
        {"a line down: the new line at the bottom, the status bar over the top", documentPage(1), 7 * s, 1, 1},
        {"another, within the peek", documentPage(2), 8 * s, 1, 1},
        {"a line up: the window moves up to the new line and the status bar", documentPage(1), 9 * s, 0, 0},
        {"it stays there", documentPage(1), 12 * s, 0, 0},
        {"a page down: all rows new", documentPage(30), 13 * s, 1, 1},
        {"the peek ends", documentPage(30), 16 * s, 1, 0},
        {"the status bar alone changes: shown over row 2", statusOnly, 17 * s, 1, 1},
        {"back to the menu: a new screen, its last row blank", menuPage(1), 18 * s, 0, 0},
    };
    TermView v;
    TermGrid shown;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        termViewPick(&v, step.page, 24, step.at, &shown);
        ASSERT_EQ(shown.rows, 24);
        for (int k = 0; k < 24; k++) {
            int from = step.first + k;
            if (step.peek && k == 0 && step.first == 1) from = 0;
            if (step.peek && k == 23 && step.first == 0) from = 24;
            EXPECT_EQ(rowText(shown, k), rowText(step.page, from)) << "terminal row " << k;
        }
        EXPECT_EQ(termViewDeadline(&v) < (1LL << 62), bool(step.peek));
    }
}

// The cursor's row is always in the window.
TEST(TerminalView, KeepsTheCursorInView) {
    struct Case {
        int cursorRow;
        int firstShown;
    } cases[] = {{24, 1}, {0, 0}, {12, 0}};
    for (const Case& c : cases) {
        TermView v;
        TermGrid shown, p = menuPage(0);
        p.cursorVisible = 1;
        p.cursorCol = 5;
        p.cursorRow = c.cursorRow;
        termViewPick(&v, p, 24, 0, &shown);
        EXPECT_EQ(rowText(shown, 0), rowText(p, c.firstShown)) << c.cursorRow;
        EXPECT_TRUE(shown.cursorVisible);
        EXPECT_EQ(shown.cursorRow, c.cursorRow - c.firstShown);
        EXPECT_EQ(shown.cursorCol, 5);
    }
}

}  // namespace
