// SPDX-License-Identifier: MIT
// The pager in process: keys are fed one at a time by a host, so that a test
// can mark the screen just before a key and see what the key's update did
// with the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "list/list.h"
#include "pc/host.h"

namespace {

enum : uint16_t {
    ESC = 0x011B,
    ENTER = 0x1C0D,
    SPACE = 0x3920,
    LETTER = 0x1E61,
    UP = 0x4800,
    DOWN = 0x5000,
    LEFT = 0x4B00,
    RIGHT = 0x4D00,
    HOME = 0x4700,
    END = 0x4F00,
    PGUP = 0x4900,
    PGDN = 0x5100,
    F1 = 0x3B00,
    CTRL_HOME = 0x7700,
    CTRL_END = 0x7500,
    CTRL_PGUP = 0x8400,
    CTRL_PGDN = 0x7600,
    CTRL_F = 0x2106,
    F3 = 0x3D00,
    BACKSPACE = 0x0E08,
};
using Keys = std::vector<uint16_t>;

struct KeysUsedUp {};
std::deque<uint16_t> script;
size_t fed;  // keys handed to the pager so far
std::function<void(size_t)> beforeKey;  // runs with the index of the key about to be fed
int bells;

// Hands the pager its next key only when it polls an empty queue, so every
// earlier key's update is on the screen when beforeKey runs.
void idle(int reason) {
    if (reason != PC_IDLE_KEY) return pcAdvanceFrame();
    if (script.empty()) throw KeysUsedUp{};
    if (beforeKey) beforeKey(fed);
    uint16_t w = script.front();
    script.pop_front();
    fed++;
    pcKeyDown(uint8_t(w >> 8), 0, w);
}
void bell() { bells++; }
const PcHost kHost = {idle, bell, nullptr, nullptr};

std::string row(int r) {
    std::string s;
    for (int c = 0; c < 80; c++) s += char(pcTextMem[((r - 1) * 80 + c) * 2]);
    return s;
}
uint8_t attrAt(int col, int r) { return pcTextMem[((r - 1) * 80 + col - 1) * 2 + 1]; }
char& charAt(int col, int r) { return reinterpret_cast<char&>(pcTextMem[((r - 1) * 80 + col - 1) * 2]); }

std::string padded(std::string s) {
    s.resize(80, ' ');
    return s;
}

std::string statusText(int top, int count) {
    char text[100];
    std::snprintf(text, sizeof text, "Commands: \x18\x19\x1B\x1A PgUp/PgDown Space/Return ESC=Exit    Line: %i out of %i ",
                  top, count);
    return padded(text);
}

// What rows 2 to 25 show: the number of the document line on each, -1 for a
// blank row, -2 for anything else.
std::vector<int> linesOnPage() {
    std::vector<int> out;
    for (int r = 2; r <= 25; r++) {
        std::string text = row(r);
        int k = -1, used = 0;
        if (text == padded("")) out.push_back(-1);
        else if (std::sscanf(text.c_str(), "line %d%n", &k, &used) == 1 && text == padded(text.substr(0, used)))
            out.push_back(k);
        else out.push_back(-2);
    }
    return out;
}

// Lines first to last, then blank rows up to row 25.
std::vector<int> lines(int first, int last) {
    std::vector<int> out;
    for (int k = first; k <= last; k++) out.push_back(k);
    out.resize(24, -1);
    return out;
}

class Pager : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        conReset();
        pcSetHost(&kHost);
        script.clear();
        fed = 0;
        beforeKey = nullptr;
        bells = 0;
        Free_file();  // the cases of a table start over with SetUp
        load_filebuf();
    }
    void TearDown() override {
        pcSetHost(nullptr);
        Free_file();
    }

    // A document of `count` lines "line k", or of the given texts.
    static int16_t numberedDocument(int count) {
        for (int k = 0; k < count; k++) std::snprintf(filebuf[k], 86, "line %d\n", k);
        return int16_t(count);
    }
    static int16_t document(const std::vector<std::string>& texts) {
        for (size_t k = 0; k < texts.size(); k++) std::snprintf(filebuf[k], 86, "%s\n", texts[k].c_str());
        return int16_t(texts.size());
    }
    // Runs the pager over the keys, then Escape, which must end it.
    static void view(int16_t count, const Keys& keys) {
        script.assign(keys.begin(), keys.end());
        script.push_back(ESC);
        EXPECT_EQ(Draw_buffer(filebuf, "doc.txt", count), 0);
        EXPECT_TRUE(script.empty());
    }
    static std::string keyNames(const Keys& keys) {
        std::string s;
        for (uint16_t k : keys) s += std::to_string(k >> 8) + " ";
        return s;
    }
};

TEST_F(Pager, FirstScreenIsAFullPageOf24Lines) {
    pcSetMode(0x13);
    conWindow(10, 5, 40, 20);
    conTextAttr(0x4E);
    view(numberedDocument(100), {});
    EXPECT_EQ(pcMode(), 0x03);
    EXPECT_EQ(row(1), statusText(0, 100));
    EXPECT_EQ(row(1).find("Line:"), 52u);  // column 53
    for (int c = 1; c <= 80; c++) EXPECT_EQ(attrAt(c, 1), 0x20) << c;
    for (int r = 2; r <= 25; r++) {
        for (int c = 1; c <= 80; c++) ASSERT_EQ(attrAt(c, r), 0x0F) << c << "," << r;
    }
    EXPECT_EQ(linesOnPage(), lines(0, 23));  // a full page, row 25 included
    EXPECT_EQ(pcCursorCol(), 0);
    EXPECT_EQ(pcCursorRow(), 1);  // where a full repaint leaves it
    // Left with the whole screen as its window and white on black.
    EXPECT_EQ(conAttr(), 0x0F);
    conGotoXY(80, 25);
    EXPECT_EQ(pcCursorCol(), 79);
    EXPECT_EQ(pcCursorRow(), 24);
}

// A 100-line document: the last top line is 76.
TEST_F(Pager, KeyTable) {
    const Keys toL = {CTRL_END};
    const Keys to72 = {CTRL_END, UP, UP, UP, UP};
    struct Case {
        Keys keys;
        int top;
    } cases[] = {
        {{DOWN}, 1},
        {{ENTER}, 1},
        {{DOWN, DOWN, UP}, 1},
        {{UP}, 0},
        {{PGUP}, 0},
        {{PGDN}, 24},
        {{SPACE}, 24},
        {{SPACE, DOWN, PGUP}, 1},
        {{SPACE, SPACE, PGUP}, 24},
        {{CTRL_END}, 76},
        {{CTRL_PGDN}, 76},
        {{CTRL_END, DOWN}, 76},
        {{CTRL_END, ENTER}, 76},
        {{CTRL_END, PGDN}, 76},
        {{CTRL_END, SPACE}, 76},
        {{CTRL_END, PGUP}, 52},
        {{CTRL_END, CTRL_HOME}, 0},
        {{CTRL_END, CTRL_PGUP}, 0},
        {{SPACE, SPACE, SPACE, SPACE}, 76},
        {{DOWN, LEFT, RIGHT, HOME, END, F1, LETTER}, 1},  // keys without effect
    };
    for (const Case& c : cases) {
        SetUp();
        view(numberedDocument(100), c.keys);
        EXPECT_EQ(row(1), statusText(c.top, 100)) << keyNames(c.keys);
        EXPECT_EQ(linesOnPage().front(), c.top) << keyNames(c.keys);
    }
    SetUp();
    view(numberedDocument(100), to72);
    EXPECT_EQ(row(1), statusText(72, 100));
    SetUp();
    Keys keys = to72;
    keys.push_back(PGDN);
    view(numberedDocument(100), keys);
    EXPECT_EQ(linesOnPage(), lines(76, 99));
    SetUp();
    view(numberedDocument(100), toL);
    EXPECT_EQ(linesOnPage(), lines(76, 99));
}

enum Effect { NOTHING, SCROLL_DOWN, SCROLL_UP, REPAINT, STATUS_KEPT_BUT_TEXT_CHANGED };

// Before the last key, a mark goes on row 13 behind the text and one on the
// status bar's last cell. A line-down scroll carries the first to row 12, a
// line-up scroll to row 14, a repaint wipes both; a key that changes
// nothing leaves both.
Effect effectOfLastKey(int16_t count, const Keys& keys) {
    beforeKey = [&](size_t k) {
        if (k + 1 != keys.size()) return;
        charAt(79, 13) = '#';
        charAt(80, 1) = '#';
    };
    script.assign(keys.begin(), keys.end());
    script.push_back(ESC);
    Draw_buffer(filebuf, "doc.txt", count);
    bool statusKept = charAt(80, 1) == '#';
    if (charAt(79, 13) == '#' && statusKept) return NOTHING;
    if (statusKept) return STATUS_KEPT_BUT_TEXT_CHANGED;
    if (charAt(79, 12) == '#') return SCROLL_DOWN;
    if (charAt(79, 14) == '#') return SCROLL_UP;
    return REPAINT;
}

TEST_F(Pager, TheSizeOfTheMoveDecidesScrollOrRepaint) {
    struct Case {
        int count;
        Keys keys;
        Effect effect;
    } cases[] = {
        {100, {DOWN}, SCROLL_DOWN},
        {100, {ENTER}, SCROLL_DOWN},
        {100, {DOWN, UP}, SCROLL_UP},
        {100, {DOWN, PGUP}, SCROLL_UP},  // Page Up at top line 1
        {100, {DOWN, CTRL_HOME}, SCROLL_UP},
        {100, {DOWN, CTRL_PGUP}, SCROLL_UP},
        {100, {CTRL_END, UP, CTRL_END}, SCROLL_DOWN},  // Ctrl+End one line above L
        {100, {CTRL_END, UP, CTRL_PGDN}, SCROLL_DOWN},
        {100, {CTRL_END, UP, PGDN}, SCROLL_DOWN},
        {100, {CTRL_END, UP, SPACE}, SCROLL_DOWN},
        {25, {SPACE}, SCROLL_DOWN},  // L is 1
        {100, {PGDN}, REPAINT},
        {100, {DOWN, DOWN, CTRL_HOME}, REPAINT},
        {100, {CTRL_END}, REPAINT},
        {100, {CTRL_END, PGUP}, REPAINT},
        {100, {UP}, NOTHING},
        {100, {PGUP}, NOTHING},
        {100, {CTRL_HOME}, NOTHING},
        {100, {CTRL_END, DOWN}, NOTHING},
        {100, {CTRL_END, CTRL_END}, NOTHING},
        {100, {DOWN, LEFT}, NOTHING},
        {100, {DOWN, F1}, NOTHING},
        {100, {DOWN, LETTER}, NOTHING},
        {24, {DOWN}, NOTHING},  // a 24-line document cannot move
        {24, {SPACE}, NOTHING},
        {24, {CTRL_END}, NOTHING},
        {0, {DOWN}, NOTHING},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(effectOfLastKey(numberedDocument(c.count), c.keys), c.effect)
            << c.count << " lines, keys " << keyNames(c.keys);
    }
}

// What a scroll leaves on rows 2 to 25 and where the cursor rests: every
// move, a single step or a jump, fills all 24 rows.
TEST_F(Pager, ScrollsAndJumpsAllFillRows2To25) {
    struct Case {
        int count;
        Keys keys;
        std::vector<int> rows;
        int cursorCol, cursorRow;
    } cases[] = {
        {30, {DOWN, DOWN, DOWN, DOWN, DOWN, DOWN}, lines(6, 29), 1, 2},  // single steps to L fill row 25
        {30, {CTRL_END}, lines(6, 29), 1, 2},
        {30, {DOWN, DOWN}, lines(2, 25), 1, 2},
        {30, {DOWN, DOWN, UP}, lines(1, 24), 71, 1},  // behind the status text
        {30, {CTRL_END, UP}, lines(5, 28), 71, 1},
        {30, {CTRL_END, UP, DOWN}, lines(6, 29), 1, 2},
        {24, {DOWN, CTRL_END}, lines(0, 23), 1, 2},  // a 24-line document shows whole
        {25, {DOWN}, lines(1, 24), 1, 2},
        {10, {}, lines(0, 9), 1, 2},
        {0, {}, lines(0, -1), 1, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        view(numberedDocument(c.count), c.keys);
        EXPECT_EQ(linesOnPage(), c.rows) << c.count << " lines, keys " << keyNames(c.keys);
        EXPECT_EQ(pcCursorCol() + 1, c.cursorCol) << c.count << " lines, keys " << keyNames(c.keys);
        EXPECT_EQ(pcCursorRow() + 1, c.cursorRow) << c.count << " lines, keys " << keyNames(c.keys);
    }
    SetUp();
    view(numberedDocument(0), {});
    EXPECT_EQ(row(1), statusText(0, 0));
}

// Random walks over documents of 0 to 600 lines: after every key rows 2 to
// 25 hold the 24 lines from the top line on (all of a shorter document), and
// Page Down from the top shows every line of the document.
TEST_F(Pager, EveryScreenShows24ConsecutiveLines) {
    const uint16_t keys[] = {UP, DOWN, ENTER, PGUP, PGDN, SPACE, CTRL_HOME, CTRL_END, CTRL_PGUP, CTRL_PGDN, LEFT};
    std::srand(20261225);
    const int counts[] = {0, 1, 23, 24, 25, 47, 48, 49, 100, 550, 600};
    for (int count : counts) {
        SetUp();
        int16_t n = numberedDocument(std::min(count, 550));
        auto check = [&](size_t) {
            int top = 0;
            std::sscanf(row(1).c_str() + 58, "%d", &top);
            EXPECT_EQ(linesOnPage(), lines(top, std::min(top + 23, n - 1))) << count << " lines, top " << top;
        };
        beforeKey = check;
        Keys walk;
        for (int k = 0; k < 300; k++) walk.push_back(keys[std::rand() % std::size(keys)]);
        view(n, walk);

        SetUp();
        n = numberedDocument(std::min(count, 550));
        std::vector<int> seen(n, 0);
        beforeKey = [&](size_t) {
            for (int k : linesOnPage())
                if (k >= 0) seen[k] = 1;
        };
        view(n, Keys(n / 24 + 1, PGDN));
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << count << " lines";
    }
}

// A line of 81 to 84 characters carries over to the next row, where the next
// line is written over it; on row 25 it stops at column 80 and the screen
// does not scroll.
TEST_F(Pager, LongLinesWrapButNeverScroll) {
    const std::string full = std::string(80, 'x') + "WXYZ";
    std::vector<std::string> texts;
    for (int k = 0; k < 30; k++) texts.push_back(k == 28 ? "ab" : full);
    int16_t count = document(texts);

    view(count, {});  // line 23 on row 25 stops at column 80
    EXPECT_EQ(row(1), statusText(0, 30));
    EXPECT_EQ(row(2), std::string(80, 'x'));
    EXPECT_EQ(row(24), std::string(80, 'x'));
    EXPECT_EQ(row(25), std::string(80, 'x'));
    EXPECT_EQ(pcTextMem[0], 'C');  // nothing scrolled the status bar away

    SetUp();
    count = document(texts);
    view(count, {CTRL_END});  // lines 6 to 29 by a repaint
    EXPECT_EQ(row(1), statusText(6, 30));
    EXPECT_EQ(row(2), std::string(80, 'x'));
    EXPECT_EQ(row(24), padded("abYZ"));  // line 28 over line 27's last characters
    EXPECT_EQ(row(25), std::string(80, 'x'));

    SetUp();
    count = document(texts);
    view(count, {DOWN});  // line 24 written on row 25, cut at column 80
    EXPECT_EQ(row(1), statusText(1, 30));
    EXPECT_EQ(row(24), std::string(80, 'x'));
    EXPECT_EQ(row(25), std::string(80, 'x'));

    SetUp();
    texts[24] = "ab";
    count = document(texts);
    view(count, {DOWN});  // row 25 cleared before the short line goes on it
    EXPECT_EQ(row(25), padded("ab"));

    // On row 25 what counts is where the console's cursor goes: a backspace
    // after the 80th character keeps the next character on the row.
    SetUp();
    texts[29] = std::string(80, 'x') + "\bZ\aQ";
    count = document(texts);
    view(count, {CTRL_END});
    EXPECT_EQ(row(25), std::string(78, 'x') + "ZQ");
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(row(1), statusText(6, 30));
}

// The pager writes no line that has no buffer.
TEST_F(Pager, LinesWithoutABufferStayBlank) {
    char* pool[550] = {};
    char line[] = "line 0\n";
    pool[0] = line;
    script.assign({CTRL_END, ESC});
    EXPECT_EQ(Draw_buffer(pool, "doc.txt", 40), 0);
    EXPECT_EQ(row(1), statusText(16, 40));
    EXPECT_EQ(linesOnPage(), lines(0, -1));
    script.assign({ESC});
    EXPECT_EQ(Draw_buffer(pool, "doc.txt", 40), 0);
    EXPECT_EQ(linesOnPage(), lines(0, 0));
}

// Key words that type `text`, one character each.
Keys typed(const std::string& text) {
    Keys out;
    for (char c : text) out.push_back(uint8_t(c));
    return out;
}
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Keys findKeys(const std::string& words) { return Keys{CTRL_F} + typed(words) + Keys{ENTER}; }

// The cells of rows 2 to 25 in the match attribute, as "row:col+count" runs.
std::string marked() {
    std::string out;
    for (int r = 2; r <= 25; r++) {
        for (int c = 1; c <= 80; c++) {
            if (attrAt(c, r) != 0x70) continue;
            int n = 0;
            while (c + n <= 80 && attrAt(c + n, r) == 0x70) n++;
            out += (out.empty() ? "" : " ") + std::to_string(r) + ":" + std::to_string(c) + "+" + std::to_string(n);
            c += n;
        }
    }
    return out;
}

// 100 "line k" lines, with "Koch" in lines 5, 30 (twice), 60 and 97; the
// last page starts at line 76.
const std::string kTwice = "the curve of von Koch and of koch";
int16_t kochDocument() {
    for (int k = 0; k < 100; k++) std::snprintf(filebuf[k], 86, "line %d\n", k);
    std::snprintf(filebuf[5], 86, "Koch's snowflake\n");
    std::snprintf(filebuf[30], 86, "%s\n", kTwice.c_str());
    std::snprintf(filebuf[60], 86, "Poincar\x82 and KOCH\n");
    std::snprintf(filebuf[97], 86, "koch at the end\n");
    return 100;
}

TEST_F(Pager, FindTable) {
    const std::string second = std::to_string(kTwice.rfind("koch") + 1);
    struct Case {
        const char* what;
        Keys keys;
        int top;
        std::string marks;
        int bells;
    } cases[] = {
        {"first match", findKeys("koch"), 5, "2:1+4", 0},
        {"upper case typed", findKeys("KOCH"), 5, "2:1+4", 0},
        {"F3 to the next line", findKeys("koch") + Keys{F3}, 30, "2:18+4", 0},
        {"F3 within the line", findKeys("koch") + Keys{F3, F3}, 30, "2:" + second + "+4", 0},
        {"the last page", findKeys("koch") + Keys{F3, F3, F3, F3}, 76, "23:1+4", 0},
        {"wrap to the first", findKeys("koch") + Keys{F3, F3, F3, F3, F3}, 5, "2:1+4", 0},
        {"from the top line on", Keys{PGDN} + findKeys("koch"), 30, "2:18+4", 0},
        {"after the last, wraps", Keys{CTRL_END} + findKeys("koch") + Keys{F3}, 5, "2:1+4", 0},
        {"e finds the accented letter", findKeys("poincare"), 60, "2:1+8", 0},
        {"so does the accented capital", findKeys("poincar\x90"), 60, "2:1+8", 0},
        {"backspace", Keys{CTRL_F} + typed("kx") + Keys{BACKSPACE} + typed("och") + Keys{ENTER}, 5, "2:1+4", 0},
        {"F3 asks first", Keys{F3} + typed("koch") + Keys{ENTER}, 5, "2:1+4", 0},
        {"a move takes the mark away", findKeys("koch") + Keys{DOWN}, 6, "", 0},
        {"a key that moves nothing keeps it", findKeys("koch") + Keys{LETTER, LEFT, F1}, 5, "2:1+4", 0},
        {"no match: the bell, nothing moves", Keys{DOWN} + findKeys("xyzzy"), 1, "", 1},
        {"no match keeps the mark shown", findKeys("koch") + findKeys("xyzzy"), 5, "2:1+4", 1},
        {"Escape at the prompt", Keys{DOWN, CTRL_F} + typed("ko") + Keys{ESC}, 1, "", 0},
        {"an empty Enter", Keys{DOWN, CTRL_F, ENTER}, 1, "", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        view(kochDocument(), c.keys);
        EXPECT_EQ(row(1), statusText(c.top, 100)) << c.what;
        const std::string topLine = filebuf[c.top];
        EXPECT_EQ(row(2), padded(topLine.substr(0, topLine.size() - 1))) << c.what;
        EXPECT_EQ(marked(), c.marks) << c.what;
        EXPECT_EQ(bells, c.bells) << c.what;
    }
}

// The prompt on the status bar's row, the notice of a wrap, and the row put
// back as it was.
TEST_F(Pager, PromptAndWrapNotice) {
    std::vector<std::string> seen;  // row 1 each time a key is awaited
    beforeKey = [&](size_t) { seen.push_back(row(1)); };
    view(kochDocument(), Keys{CTRL_F} + typed("ko") + Keys{ESC, CTRL_END} + findKeys("koch") + Keys{F3});
    EXPECT_EQ(seen[1], padded("Find: "));
    EXPECT_EQ(seen[3], padded("Find: ko"));
    EXPECT_EQ(seen[4], statusText(0, 100));  // Escape
    EXPECT_EQ(seen.back(), padded("End of the document reached: found from the top"));
    for (int c = 1; c <= 80; c++) EXPECT_EQ(attrAt(c, 1), 0x20) << c;
    EXPECT_EQ(row(1), statusText(5, 100));
    EXPECT_EQ(pcCursorCol(), 0);
    EXPECT_EQ(pcCursorRow(), 1);
}

// Any typed byte goes into the words up to the prompt's 64; more ring the
// bell and are left out. Control characters and extended keys add nothing.
TEST_F(Pager, PromptTakesAnyByteUpToItsWidth) {
    std::string words;
    for (int k = 0; k < 64; k++) words += char(0x20 + (k * 37) % 0xE0);
    std::replace(words.begin(), words.end(), '\x7F', 'x');
    std::vector<std::string> seen;  // row 1 each time a key is awaited
    beforeKey = [&](size_t) { seen.push_back(row(1)); };
    const Keys keys = Keys{CTRL_F} + typed(words) + Keys{'!', 0x0001, 0x0009, UP, CTRL_F, ESC};
    view(numberedDocument(30), keys);
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(seen.at(keys.size() - 1), padded("Find: " + words));  // before the Escape
    EXPECT_EQ(row(1), statusText(0, 30));
}

// A line full of control bytes and one cut at the loader's limit are found
// like any other; where a control byte moves the text, no cell is marked.
TEST_F(Pager, FindsInAwkwardLines) {
    std::vector<std::string> texts = {"a\rb\bc koch", std::string(79, 'x') + "koch", "\x01\x02koch\x1A"};
    int16_t count = document(texts);
    view(count, findKeys("koch"));
    EXPECT_EQ(marked(), "");
    SetUp();
    count = document(texts);
    view(count, findKeys("koch") + Keys{F3});
    EXPECT_EQ(marked(), "3:80+1");  // the part on the line's own row
    SetUp();
    count = document(texts);
    view(count, findKeys("koch") + Keys{F3, F3});
    EXPECT_EQ(marked(), "4:3+4");
}

}  // namespace
