// SPDX-License-Identifier: MIT
// The screen writer, checked by feeding what it sends into a real terminal
// emulator (libvterm) and comparing the emulator's screen with the page.
#include <gtest/gtest.h>
#include <vterm.h>

#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pc/terminal/screen.h"

namespace {

struct Emulator {
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt{nullptr, vterm_free};
    VTermScreen* screen = nullptr;
    int cols, rows;

    Emulator(int c, int r) : cols(c), rows(r) {
        vt.reset(vterm_new(r, c));
        vterm_set_utf8(vt.get(), 1);
        screen = vterm_obtain_screen(vt.get());
        vterm_screen_reset(screen, 1);
    }
    void feed(const std::string& bytes) { vterm_input_write(vt.get(), bytes.data(), bytes.size()); }
    VTermScreenCell cell(int col, int row) const {
        VTermScreenCell c;
        vterm_screen_get_cell(screen, VTermPos{row, col}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos p;
        vterm_state_get_cursorpos(vterm_obtain_state(vt.get()), &p);
        return p;
    }
};

bool colourIs(const VTermColor& have, uint32_t want, bool fg) {
    if (want & TERM_DEFAULT) return fg ? VTERM_COLOR_IS_DEFAULT_FG(&have) : VTERM_COLOR_IS_DEFAULT_BG(&have);
    if (want & TERM_INDEXED) return VTERM_COLOR_IS_INDEXED(&have) && have.indexed.idx == (want & 0xFF);
    return VTERM_COLOR_IS_RGB(&have) && have.rgb.red == (want >> 16 & 0xFF) && have.rgb.green == (want >> 8 & 0xFF) &&
           have.rgb.blue == (want & 0xFF);
}

// The emulator shows every cell of the page, centred.
::testing::AssertionResult showsGrid(const Emulator& e, const TermScreen& s, const TermGrid& grid) {
    int left = (e.cols - grid.cols) / 2, top = (e.rows - grid.rows) / 2;
    for (int r = 0; r < grid.rows; r++) {
        for (int c = 0; c < grid.cols; c++) {
            const TermCell& want = grid.cells[size_t(r * grid.cols + c)];
            VTermScreenCell have = e.cell(left + c, top + r);
            char32_t ch = have.chars[0] ? have.chars[0] : U' ';
            bool ok = ch == want.ch && (!s.caps.bce || colourIs(have.bg, want.bg, false));
            if (want.ch != U' ') ok = ok && colourIs(have.fg, want.fg, true) && have.attrs.blink == want.blink;
            if (s.caps.bce || want.ch != U' ') ok = ok && colourIs(have.bg, want.bg, false);
            if (!ok) {
                return ::testing::AssertionFailure() << "cell " << c << "," << r << " shows U+" << std::hex
                                                     << uint32_t(ch) << " wants U+" << uint32_t(want.ch);
            }
        }
    }
    // Around the page the surround is black, whatever the terminal's own
    // background is.
    for (int r = 0; r < e.rows; r++) {
        for (int c = 0; c < e.cols; c++) {
            if (r >= top && r < top + grid.rows && c >= left && c < left + grid.cols) continue;
            VTermScreenCell have = e.cell(c, r);
            if ((have.chars[0] && have.chars[0] != U' ') || !colourIs(have.bg, TERM_SURROUND, false)) {
                return ::testing::AssertionFailure() << "surround cell " << c << "," << r << " is not black";
            }
        }
    }
    if (grid.cursorVisible) {
        VTermPos p = e.cursor();
        if (p.col != left + grid.cursorCol || p.row != top + grid.cursorRow) {
            return ::testing::AssertionFailure() << "cursor at " << p.col << "," << p.row;
        }
    }
    return ::testing::AssertionSuccess();
}

TermGrid blankGrid(int cols, int rows, uint32_t bg) {
    TermGrid grid;
    grid.cols = cols;
    grid.rows = rows;
    grid.cells.assign(size_t(cols * rows), TermCell{U' ', 0xFFFFFF, bg, 0});
    return grid;
}

void writeText(TermGrid* grid, int col, int row, const std::u32string& text, uint32_t fg, uint32_t bg) {
    for (size_t k = 0; k < text.size() && col + int(k) < grid->cols; k++) {
        grid->cells[size_t(row * grid->cols + col + int(k))] = {text[k], fg, bg, 0};
    }
}

std::string pagerLine(int n) {
    return "Line " + std::to_string(n) + ": the curve has no tangent" + std::string(size_t(n % 9), '.');
}

void writeText(TermGrid* grid, int col, int row, const std::string& text, uint32_t fg, uint32_t bg) {
    writeText(grid, col, row, std::u32string(text.begin(), text.end()), fg, bg);
}

struct Terminal {
    const char* name;
    int termCols, termRows;
    TermCaps caps;
    int palette;
};

TermCaps capsWith(int bce, int scrollCommands, int insertLines, int pendingWrap, int axisMoves) {
    TermCaps c;
    c.bce = bce;
    c.scrollCommands = scrollCommands;
    c.insertLines = insertLines;
    c.pendingWrap = pendingWrap;
    c.axisMoves = axisMoves;
    return c;
}

// Random edits, block moves of rows and colour changes, drawn page after
// page: whatever the writer leaves out or shifts wrongly shows as a cell
// that differs. The pager's steps (a status digit and a block move with its
// new line) keep a scrolling region set across draws while other writes
// come between.
TEST(TerminalScreen, EveryDrawLeavesThePageOnScreen) {
    const Terminal setups[] = {
        {"exact size, erase paints, SU/SD", 80, 25, capsWith(1, 1, 0, 0, 0), 0},
        {"exact size, no erase colour", 80, 25, capsWith(0, 0, 0, 0, 0), 0},
        {"larger terminal, palette", 100, 31, capsWith(1, 0, 0, 0, 0), 1},
        {"larger terminal, no erase colour, SU/SD", 97, 30, capsWith(0, 1, 0, 0, 0), 1},
        {"exact size, every shortcut", 80, 25, capsWith(1, 1, 1, 1, 1), 1},
        {"exact size, no erase colour, IL/DL, waiting wrap", 80, 25, capsWith(0, 0, 1, 1, 0), 0},
        {"larger terminal, IL/DL, HPA/VPA, waiting wrap", 90, 27, capsWith(1, 0, 1, 1, 1), 1},
    };
    for (const Terminal& setup : setups) {
        SCOPED_TRACE(setup.name);
        std::mt19937 rng(7);
        Emulator e(setup.termCols, setup.termRows);
        TermScreen s;
        s.caps = setup.caps;
        termScreenReset(&s, setup.termCols, setup.termRows);
        auto colour = [&](int k) { return setup.palette ? TERM_INDEXED | uint32_t(k & 15) : uint32_t(k * 0x102031) & 0xFFFFFF; };
        auto row = [&](TermGrid& grid, int r) { return grid.cells.begin() + r * 80; };
        auto newLine = [&](TermGrid& grid, int r) {
            std::fill(row(grid, r), row(grid, r + 1), TermCell{U' ', colour(7), colour(0), 0});
            writeText(&grid, 0, r, U"line \u2591\u2192 " + std::u32string(size_t(rng() % 73), U'x'), colour(15), colour(0));
        };
        // Moves rows first..last up (by > 0) or down, with new lines where they leave.
        auto moveBlock = [&](TermGrid& grid, int first, int last, int by, bool blankLines) {
            if (by > 0) std::move(row(grid, first + by), row(grid, last + 1), row(grid, first));
            else std::move_backward(row(grid, first), row(grid, last + 1 + by), row(grid, last + 1));
            int fresh = by > 0 ? last + 1 - by : first;
            for (int r = fresh; r < fresh + std::abs(by); r++) {
                if (blankLines) std::fill(row(grid, r), row(grid, r + 1), TermCell{U' ', colour(7), colour(0), 0});
                else newLine(grid, r);
            }
        };
        TermGrid grid = blankGrid(80, 25, colour(0));
        for (int step = 0; step < 400; step++) {
            int what = int(rng() % 7);
            if (what == 0) {  // scattered cells
                for (int k = int(rng() % 40); k-- > 0;) {
                    grid.cells[rng() % grid.cells.size()] = {char32_t(U'A' + rng() % 26), colour(int(rng() % 16)),
                                                       colour(int(rng() % 8)), uint8_t(rng() % 5 == 0)};
                }
            } else if (what == 1) {  // a block of rows moves up or down
                int first = int(rng() % 20), last = first + 1 + int(rng() % (24 - first));
                int by = 1 + int(rng() % std::min(3, last - first));
                moveBlock(grid, first, last, rng() % 2 ? by : -by, false);
            } else if (what == 2) {  // a status line changes
                writeText(&grid, 0, 0, U"Line: " + std::u32string(1, char32_t(U'0' + step % 10)), colour(0), colour(2));
            } else if (what == 4) {  // a new page: most cells change, some rows full
                uint32_t bg = colour(int(rng() % 3));
                std::fill(grid.cells.begin(), grid.cells.end(), TermCell{U' ', colour(7), bg, 0});
                for (int r = 0; r < 25; r++) {
                    writeText(&grid, 0, r, std::u32string(size_t(rng() % 81), char32_t(U'a' + r)), colour(15), bg);
                }
            } else if (what == 5) {  // a pager step: rows 2-24 or 2-25 move a line, the status digit changes
                writeText(&grid, 52, 0, U"Line: " + std::u32string(1, char32_t(U'0' + step % 10)) + U" out of 100", colour(0), colour(2));
                bool up = rng() % 2;
                int last = 23 + int(rng() % 2);
                moveBlock(grid, 1, last, up ? 1 : -1, false);
                if (rng() % 2) moveBlock(grid, 1, 24, up ? 1 : -1, true);  // ... and a blank line follows
            } else if (what == 6) {  // a full row, or a few
                for (int r = int(rng() % 25), n = 1 + int(rng() % 3); n-- > 0 && r < 25; r++) {
                    char32_t ch = rng() % 2 ? char32_t(U'A' + rng() % 26) : U'\u2550';
                    writeText(&grid, 0, r, std::u32string(80, ch), colour(int(rng() % 16)), colour(int(rng() % 8)));
                }
            } else {  // a blank tail of a row
                int r = int(rng() % 25), from = int(rng() % 80);
                for (int c = from; c < 80; c++) grid.cells[size_t(r * 80 + c)] = {U' ', colour(1), colour(int(rng() % 2)), 0};
            }
            grid.cursorVisible = rng() % 2;
            grid.cursorCol = int(rng() % 80);
            grid.cursorRow = int(rng() % 25);
            std::string out;
            termScreenDraw(&s, grid, out);
            e.feed(out);
            ASSERT_TRUE(showsGrid(e, s, grid)) << "step " << step;
        }
    }
}

TEST(TerminalScreen, SendsOnlyWhatChanged) {
    Emulator e(80, 25);
    TermScreen s;
    s.caps.bce = 1;
    termScreenReset(&s, 80, 25);
    TermGrid grid = blankGrid(80, 25, TERM_INDEXED | 0);
    for (int r = 1; r < 25; r++) writeText(&grid, 0, r, U"row " + std::u32string(1, char32_t(U'a' + r)), TERM_INDEXED | 15, TERM_INDEXED | 0);
    std::string out;
    termScreenDraw(&s, grid, out);
    e.feed(out);

    out.clear();
    termScreenDraw(&s, grid, out);
    EXPECT_EQ(out, "");  // nothing changed: nothing sent

    grid.cells[size_t(3 * 80 + 2)].ch = U'X';
    out.clear();
    termScreenDraw(&s, grid, out);
    EXPECT_EQ(out, "\x1b[4;3HX");
}

// After a cell is written the cursor stands right of it; the next cell's
// move is the shortest the terminal has.
TEST(TerminalScreen, CursorMovesAreTheShortest) {
    struct Case {
        int axisMoves;
        int fromCol, fromRow, toCol, toRow;
        const char* move;
    } cases[] = {
        {0, 40, 10, 39, 10, "\b\b"},
        {0, 40, 10, 36, 10, "\x1b[5D"},
        {0, 40, 10, 0, 10, "\r"},
        {0, 40, 10, 71, 10, "\x1b[30C"},
        {0, 70, 10, 5, 10, "\r\x1b[5C"},
        {1, 70, 10, 5, 10, "\x1b[6G"},
        {0, 40, 10, 41, 11, "\n"},
        {0, 40, 10, 0, 11, "\r\n"},
        {0, 40, 10, 41, 9, "\x1bM"},
        {0, 40, 10, 10, 12, "\x1b[31D\n\n"},
        {0, 40, 20, 41, 2, "\x1b[18A"},
        {1, 40, 20, 41, 2, "\x1b[3d"},
        {1, 40, 20, 5, 2, "\x1b[3;6H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Emulator e(80, 25);
        TermScreen s;
        s.caps.bce = 1;
        s.caps.axisMoves = c.axisMoves;
        termScreenReset(&s, 80, 25);
        TermGrid grid = blankGrid(80, 25, TERM_INDEXED | 0);
        std::string out;
        termScreenDraw(&s, grid, out);
        writeText(&grid, c.fromCol, c.fromRow, U"X", TERM_INDEXED | 15, TERM_INDEXED | 0);
        termScreenDraw(&s, grid, out);
        e.feed(out);
        writeText(&grid, c.toCol, c.toRow, U"Y", TERM_INDEXED | 15, TERM_INDEXED | 0);
        out.clear();
        termScreenDraw(&s, grid, out);
        e.feed(out);
        EXPECT_EQ(out, std::string(c.move) + "Y");
        EXPECT_TRUE(showsGrid(e, s, grid));
    }
}

// Where the cursor waits after the last column until the next character,
// full rows run on into the next ones without a move.
TEST(TerminalScreen, FullRowsRunOn) {
    for (int pendingWrap = 0; pendingWrap < 2; pendingWrap++) {
        Emulator e(80, 25);
        TermScreen s;
        s.caps.bce = 1;
        s.caps.pendingWrap = pendingWrap;
        termScreenReset(&s, 80, 25);
        TermGrid grid = blankGrid(80, 25, TERM_INDEXED | 0);
        std::string out;
        termScreenDraw(&s, grid, out);
        e.feed(out);
        std::string want = "\n\n\n\x1b[97m";  // from the home position
        for (int r = 3; r < 6; r++) {
            std::string row(80, char('A' + r));
            writeText(&grid, 0, r, row, TERM_INDEXED | 15, TERM_INDEXED | 0);
            want += (r > 3 && !pendingWrap ? "\x1b[" + std::to_string(r + 1) + "H" : "") + row;
        }
        out.clear();
        termScreenDraw(&s, grid, out);
        e.feed(out);
        EXPECT_EQ(out, want) << pendingWrap;
        EXPECT_TRUE(showsGrid(e, s, grid));
    }
}

// Prose as a real document has it: words of every length, so that a row
// shares few cells with the rows next to it (pagerLine repeats a sentence).
std::string proseLine(int n) {
    static const char* const words[] = {"the", "curve", "Weierstrass", "of", "a", "continuous", "function",
                                        "nowhere", "differentiable", "Cantor", "set", "dimension", "between",
                                        "and", "is", "Koch", "snowflake", "length", "coastline", "measured"};
    std::mt19937 rng{uint32_t(n)};
    std::string line;
    size_t width = 50 + rng() % 29;
    while (line.size() < width) line += std::string(line.empty() ? "" : " ") + words[rng() % 20];
    return line.substr(0, width);
}

// The pager's page: a status bar with the line number at column 58, 23
// lines of text and a blank last row (or 24 lines, to the last row).
TermGrid pagerPage(int topLine, std::string (*line)(int) = pagerLine, int textRows = 23) {
    const uint32_t text = TERM_INDEXED | 15, black = TERM_INDEXED | 0, green = TERM_INDEXED | 2;
    TermGrid grid = blankGrid(80, 25, black);
    writeText(&grid, 0, 0, std::u32string(80, U' '), black, green);
    writeText(&grid, 0, 0, U"Commands: PgUp/PgDown ESC=Exit", black, green);
    std::string number = std::to_string(topLine);
    writeText(&grid, 52, 0, U"Line: " + std::u32string(number.begin(), number.end()) + U" out of 100", black, green);
    for (int r = 1; r <= textRows; r++) writeText(&grid, 0, r, line(topLine + r), text, black);
    return grid;
}

struct LineMove {
    std::string out;   // the bytes that make the move
    std::string line;  // the document line that comes in
};

// Draws the pager's first page on a terminal with `caps`, then moves it a
// line at a time to each top line of `tops`; checks that the terminal shows
// each page, and returns every move's bytes with the line that came in.
std::vector<LineMove> lineMoves(const TermCaps& caps, std::initializer_list<int> tops, std::string (*line)(int),
                                int textRows) {
    Emulator e(80, 25);
    TermScreen s;
    s.caps = caps;
    termScreenReset(&s, 80, 25);
    std::string out;
    termScreenDraw(&s, pagerPage(0, line, textRows), out);
    e.feed(out);
    std::vector<LineMove> moves;
    int shownTop = 0;
    for (int top : tops) {
        out.clear();
        TermGrid grid = pagerPage(top, line, textRows);
        termScreenDraw(&s, grid, out);
        e.feed(out);
        EXPECT_TRUE(showsGrid(e, s, grid)) << top;
        moves.push_back({out, line(top > shownTop ? top + textRows : top + 1)});
        shownTop = top;
    }
    return moves;
}

// The pager's one-line moves: the terminal scrolls, the one new line and
// the status digit are written, and nothing else. With every shortcut the
// line down writes the new line on the blank last row and scrolls it into
// place, in a region that stays set for the next move.
TEST(TerminalScreen, LineMovesScrollTheTerminal) {
    struct Setup {
        const char* name;
        TermCaps caps;
    } setups[] = {
        {"line feeds and reverse indexes", capsWith(1, 0, 0, 0, 0)},
        {"SU/SD", capsWith(1, 1, 0, 0, 0)},
        {"IL/DL", capsWith(1, 0, 1, 0, 0)},
        {"no erase colour", capsWith(0, 0, 0, 0, 0)},
        {"every shortcut", capsWith(1, 1, 1, 1, 1)},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        const std::vector<LineMove> moves = lineMoves(setup.caps, {1, 2, 1, 0}, pagerLine, 23);
        for (const LineMove& m : moves) {
            size_t lineBytes = setup.caps.bce ? m.line.size() : 80;
            EXPECT_NE(m.out.find(m.line), std::string::npos) << m.line;
            EXPECT_LE(m.out.size(), lineBytes + 30) << m.line;  // one line of text, not 23
        }
        if (setup.caps.pendingWrap) {
            EXPECT_EQ(moves[0].out, "\r\n" + pagerLine(24) + "\x1b[2r\x1b[S\x1b[58C\x1b[30;42m1");
            EXPECT_EQ(moves[1].out, "\b2\x1b[25H\x1b[97;40m" + pagerLine(25) + "\n");
        }
    }
}

// Over prose, where a row and the one below it share few cells, a line
// move still scrolls: erasing the screen is weighed against the screen as
// the move leaves it, not as it was.
TEST(TerminalScreen, ProseScrollsRatherThanClears) {
    struct Setup {
        const char* name;
        TermCaps caps;
    } setups[] = {
        {"line feeds and reverse indexes", capsWith(1, 0, 0, 0, 0)},
        {"SU/SD", capsWith(1, 1, 0, 0, 0)},
        {"IL/DL", capsWith(1, 0, 1, 0, 0)},
        {"every shortcut", capsWith(1, 1, 1, 1, 1)},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        for (const LineMove& m : lineMoves(setup.caps, {1, 2, 3, 2, 1, 0}, proseLine, 24)) {
            EXPECT_EQ(m.out.find("\x1b[J"), std::string::npos) << m.line;
            EXPECT_EQ(m.out.find("\x1b[2J"), std::string::npos) << m.line;
            EXPECT_LE(m.out.size(), m.line.size() + 30) << m.line;
        }
    }
}

TEST(TerminalScreen, PaletteChangesRecolourWithoutRedrawing) {
    Emulator e(80, 25);
    TermScreen s;
    termScreenReset(&s, 80, 25);
    TermGrid grid = blankGrid(80, 25, TERM_INDEXED | 1);
    writeText(&grid, 0, 0, U"faded", TERM_INDEXED | 14, TERM_INDEXED | 1);
    grid.paletteCount = 16;
    for (int k = 0; k < 16; k++) grid.palette[k] = uint32_t(k * 0x111111);
    std::string out;
    termScreenDraw(&s, grid, out);
    e.feed(out);
    grid.palette[1] = 0x000080;
    grid.palette[14] = 0x808000;
    out.clear();
    termScreenDraw(&s, grid, out);
    EXPECT_EQ(out, "\x1b]4;1;rgb:00/00/80;14;rgb:80/80/00\x07");
}

TEST(TerminalScreen, ColoursFallBackToWhatTheTerminalHas) {
    struct Case {
        int colours;
        uint32_t rgb;
        const char* sgr;
    } cases[] = {
        {TERM_COLOURS_RGB, 0x102030, "\x1b[0;48;2;16;32;48m"},
        {TERM_COLOURS_256, 0xAF0000, "\x1b[0;48;5;124m"},
        {TERM_COLOURS_256, 0x808080, "\x1b[0;48;5;244m"},
        {TERM_COLOURS_16, 0xAA0000, "\x1b[0;41m"},
        {TERM_COLOURS_16, 0x5555FF, "\x1b[0;104m"},
    };
    for (const Case& c : cases) {
        TermScreen s;
        s.caps.colours = c.colours;
        termScreenReset(&s, 1, 1);
        TermGrid grid = blankGrid(1, 1, c.rgb);
        std::string out;
        termScreenDraw(&s, grid, out);
        s.pen.sgrKnown = 0;  // as after a screen we did not draw
        s.known[0] = 0;
        out.clear();
        termScreenDraw(&s, grid, out);
        EXPECT_EQ(out, std::string("\x1b[H") + c.sgr + " ") << std::hex << c.rgb;
    }
}

// Before an image, the whole terminal turns the surround's black, where
// erasing paints and where it does not; the page after it is drawn afresh.
TEST(TerminalScreen, BlankPaintsTheWholeTerminalBlack) {
    for (int bce = 0; bce < 2; bce++) {
        SCOPED_TRACE(bce);
        Emulator e(30, 8);
        TermScreen s;
        s.caps.bce = bce;
        termScreenReset(&s, 30, 8);
        TermGrid grid = blankGrid(20, 5, 0x0000AA);
        writeText(&grid, 0, 0, U"text", 0xFFFFFF, 0x0000AA);
        grid.cursorVisible = 1;
        std::string out;
        termScreenDraw(&s, grid, out);
        out.clear();
        termScreenBlank(&s, out);
        e.feed(out);
        EXPECT_TRUE(showsGrid(e, s, TermGrid{}));
        out.clear();
        termScreenDraw(&s, grid, out);
        e.feed(out);
        EXPECT_TRUE(showsGrid(e, s, grid));
    }
}

// Where erasing does not paint, the blanks sent for the surround stay
// bounded however large the terminal; around the grid they are black.
TEST(TerminalScreen, SurroundCostsLittleOnHugeTerminals) {
    TermGrid grid = blankGrid(80, 25, 0x0000AA);
    writeText(&grid, 0, 0, U"text", 0xFFFFFF, 0x0000AA);
    for (int bce = 0; bce < 2; bce++) {
        for (int size : {400, 3000, 65535}) {
            SCOPED_TRACE(testing::Message() << "bce " << bce << ", " << size << "x" << size);
            TermScreen s;
            s.caps.bce = bce;
            termScreenReset(&s, size, size);
            std::string drawn, blank;
            termScreenDraw(&s, grid, drawn);
            termScreenBlank(&s, blank);
            EXPECT_LT(drawn.size(), 48'000u);
            EXPECT_LT(blank.size(), 48'000u);
        }
    }
    Emulator e(400, 120);
    TermScreen s;
    termScreenReset(&s, 400, 120);
    std::string out;
    termScreenDraw(&s, grid, out);
    e.feed(out);
    for (int r : {10, 59, 109}) {
        for (int c : {40, 359}) EXPECT_TRUE(colourIs(e.cell(c, r).bg, TERM_SURROUND, false)) << c << "," << r;
    }
}

TEST(TerminalScreen, NoticeThenPageAgain) {
    Emulator e(40, 10);
    TermScreen s;
    termScreenReset(&s, 40, 10);
    std::string out;
    termScreenNotice(&s, "readfile needs a terminal of at least 80x25 characters; this one is 40x10.", out);
    e.feed(out);
    std::string shown;
    for (int r = 0; r < 10; r++) {
        for (int c = 0; c < 40; c++) shown += char(e.cell(c, r).chars[0] ? e.cell(c, r).chars[0] : ' ');
    }
    EXPECT_NE(shown.find("80x25"), std::string::npos);
    EXPECT_NE(shown.find("40x10"), std::string::npos);
    out.clear();
    termScreenNotice(&s, "readfile needs a terminal of at least 80x25 characters; this one is 40x10.", out);
    EXPECT_EQ(out, "");  // already shown
    TermGrid grid = blankGrid(30, 5, 0x000000);
    writeText(&grid, 0, 0, U"back", 0xFFFFFF, 0);
    out.clear();
    termScreenDraw(&s, grid, out);
    e.feed(out);
    EXPECT_TRUE(showsGrid(e, s, grid));  // the notice is gone, the surround black
}

}  // namespace
