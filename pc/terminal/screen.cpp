// SPDX-License-Identifier: MIT
// The screen writer's shadow of what the terminal shows (the grid area's
// cells, the palette) and of the state its next bytes depend on (the pen:
// cursor, colours, scrolling region). The surround is painted when the
// terminal is cleared and kept by the planner; of the grid area the
// planner sends the difference.
#include "pc/terminal/screen.h"

#include <algorithm>

#include "pc/terminal/escapes.h"
#include "pc/terminal/moves.h"
#include "pc/terminal/planner.h"
#include "pc/terminal/sgr.h"

namespace {

// Updates from this many bytes are wrapped in synchronized output: smaller
// ones are not worth its 16 bytes.
constexpr size_t kSynchronizedFrom = 4096;

const TermCell kSurroundCell = {U' ', TERM_SURROUND, TERM_SURROUND, 0};

// Where erasing does not paint, every blank of the surround is sent: on a
// huge terminal that is megabytes a screen (4 GB at 65535x65535). Only a
// box of this size around the middle is painted black; past it the
// terminal keeps its own colours. It holds the largest half-block picture
// (320x120 cells) and the terminals people use.
constexpr int kPaintedCols = 320, kPaintedRows = 120;

// Blanks written over the painted box outside the grid area (the grid's
// own blanks are the grid's to write).
void paintSurround(TermScreen* s, std::string& out) {
    termSetColours(s->caps, &s->pen, kSurroundCell, out);
    auto blanks = [&](int col, int row, int n) {
        if (n <= 0) return;
        out += esc::cursorTo(col, row) + std::string(size_t(n), ' ');
        s->pen.curCol = s->pen.curRow = -1;
    };
    const int boxLeft = std::max(0, s->cols / 2 - kPaintedCols / 2), boxRight = std::min(s->cols, boxLeft + kPaintedCols);
    const int boxTop = std::max(0, s->rows / 2 - kPaintedRows / 2), boxBottom = std::min(s->rows, boxTop + kPaintedRows);
    const int gridRight = s->left + s->gridCols;
    for (int r = boxTop; r < boxBottom; r++) {
        if (r < s->top || r >= s->top + s->gridRows) {
            blanks(boxLeft, r, boxRight - boxLeft);
        } else {
            blanks(boxLeft, r, s->left - boxLeft);
            blanks(gridRight, r, boxRight - gridRight);
        }
    }
}

void drawPalette(TermScreen* s, const TermGrid& grid, std::string& out) {
    std::string entries;
    for (int n = 0; n < grid.paletteCount; n++) {
        uint32_t c = grid.palette[n];
        if (s->paletteKnown[n] && s->palette[n] == c) continue;
        if (!entries.empty()) entries += ';';
        entries += esc::paletteEntry(n, c);
        s->palette[n] = c;
        s->paletteKnown[n] = 1;
    }
    if (entries.empty()) return;
    out += esc::kPaletteSet + entries + esc::kPaletteEnd;
    s->paletteChanged = 1;
}

// Clears the terminal in the default colours, or with the surround painted
// black; a region of unknown extent is reset to the whole screen (a known
// one is kept). The shadow is the grid area blank.
void clearTerminal(TermScreen* s, bool surround, std::string& out) {
    TermPen& pen = s->pen;
    out += esc::kResetAttributes;
    pen.sgrKnown = 1;
    pen.sgrFg = pen.sgrBg = TERM_DEFAULT;
    pen.sgrBlink = 0;
    if (pen.marginTop < 0) termSetRegion(s, &pen, 0, s->rows - 1, out);
    if (surround && s->caps.bce) termSetColours(s->caps, &pen, kSurroundCell, out);
    out += esc::kEraseScreen;
    if (surround && !s->caps.bce) paintSurround(s, out);
    TermCell blank = {U' ', TERM_DEFAULT, surround && s->caps.bce ? TERM_SURROUND : TERM_DEFAULT, 0};
    s->shown.assign(size_t(s->gridCols * s->gridRows), blank);
    s->known.assign(s->shown.size(), 1);
}

}  // namespace

void termScreenReset(TermScreen* s, int cols, int rows) {
    s->cols = cols;
    s->rows = rows;
    s->gridCols = s->gridRows = 0;
    s->shown.clear();
    s->known.clear();
    int shapeSet = s->pen.shapeSet;  // a new size leaves the cursor's shape as it was
    s->pen = TermPen{};
    s->pen.shapeSet = shapeSet;
    s->notice.clear();
}

void termScreenDraw(TermScreen* s, const TermGrid& grid, std::string& out) {
    int left = std::max(0, (s->cols - grid.cols) / 2), top = std::max(0, (s->rows - grid.rows) / 2);
    if (grid.cols != s->gridCols || grid.rows != s->gridRows || left != s->left || top != s->top || !s->notice.empty()) {
        s->notice.clear();
        s->gridCols = grid.cols;
        s->gridRows = grid.rows;
        s->left = left;
        s->top = top;
        clearTerminal(s, true, out);
    }
    size_t start = out.size();
    drawPalette(s, grid, out);
    termDrawChanges(s, grid, out);
    // Between draws other output may come (a bell, a palette change):
    // rely on a cursor waiting to wrap only within one draw.
    if (s->pen.curCol == s->cols) s->pen.curCol = s->pen.curRow = -1;
    // A large update is shown at once where the terminal can hold its
    // display for it.
    if (out.size() - start > kSynchronizedFrom) {
        out.insert(start, esc::kSynchronizedBegin);
        out += esc::kSynchronizedEnd;
    }
}

void termScreenBlank(TermScreen* s, std::string& out) {
    termScreenReset(s, s->cols, s->rows);
    out += esc::kResetRegion;
    s->pen.marginTop = 0;
    s->pen.marginBottom = s->rows - 1;
    s->pen.curCol = s->pen.curRow = 0;
    clearTerminal(s, true, out);  // no grid area: all of it is surround
    if (s->pen.cursorState != 0) out += esc::kHideCursor;
    s->pen.cursorState = 0;
}

void termScreenNotice(TermScreen* s, const std::string& text, std::string& out) {
    if (s->notice == text) return;
    s->gridCols = s->gridRows = 0;
    clearTerminal(s, false, out);
    s->notice = text;
    // Word-wrapped to the terminal's width, centred as a block.
    std::vector<std::string> lines;
    std::string line, word;
    int width = std::max(1, s->cols);
    auto flushWord = [&] {
        if (word.empty()) return;
        if (!line.empty() && int(line.size() + 1 + word.size()) > width) lines.push_back(line), line.clear();
        if (!line.empty()) line += ' ';
        line += word.substr(0, size_t(width));
        word.clear();
    };
    for (char c : text + " ") {
        if (c == ' ') flushWord();
        else word += c;
    }
    if (!line.empty()) lines.push_back(line);
    int top = std::max(0, (s->rows - int(lines.size())) / 2);
    for (size_t k = 0; k < lines.size() && int(top + k) < s->rows; k++) {
        out += esc::cursorTo(std::max(0, (width - int(lines[k].size())) / 2), top + int(k)) + lines[k];
    }
    out += esc::kHideCursor;
    s->pen.cursorState = 0;
    s->pen.curCol = s->pen.curRow = -1;
}
