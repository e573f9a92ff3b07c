// SPDX-License-Identifier: MIT
// Plans are tried on copies of the pen and only read the shadow; after the
// one chosen the terminal shows the grid.
#include "pc/terminal/planner.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pc/terminal/cursor.h"
#include "pc/terminal/escapes.h"
#include "pc/terminal/moves.h"
#include "pc/terminal/rows.h"
#include "pc/terminal/sgr.h"

namespace {

// Up to this many steps (the move and the rows to draw), every order of
// them is tried: 4! = 24 plans. Beyond, one order: the move, then the rows
// by colour.
constexpr size_t kPlanSteps = 4;

void drawCursor(const TermScreen* s, TermPen* pen, const TermGrid& grid, std::string& out) {
    if (grid.cursorVisible && grid.cursorCol >= 0 && grid.cursorCol < grid.cols && grid.cursorRow >= 0 && grid.cursorRow < grid.rows) {
        termMoveTo(s, pen, s->left + grid.cursorCol, s->top + grid.cursorRow, out);
        if (s->caps.cursorShape && !pen->shapeSet) out += esc::kBlinkingUnderline, pen->shapeSet = 1;
        if (pen->cursorState != 1) out += esc::kShowCursor, pen->cursorState = 1;
    } else if (pen->cursorState != 0) {
        out += esc::kHideCursor;
        pen->cursorState = 0;
    }
}

// The steps of an update with block move `m`: the move (-1) and the rows
// that differ once it is made, from the top.
std::vector<int> stepsFor(const TermScreen* s, const TermGrid& grid, const TermMove& m, TermRowMatcher& matches) {
    std::vector<int> steps;
    TermBlankLine blank;
    if (m.by) {
        TermPen pen = s->pen;
        std::string ignored;
        termMoveBlock(s, &pen, grid, m, ignored);
        blank.take(s, pen, grid.cols);
        steps.push_back(-1);
    }
    for (int r = 0; r < grid.rows; r++) {
        bool comesIn = termInBlock(m, r) && !termInBlock(m, r + m.by);
        bool unchanged = comesIn ? termFirstChange(grid, r, blank.view()) < 0
                                 : matches(r, termInBlock(m, r) ? r + m.by : r);
        if (!unchanged) steps.push_back(r);
    }
    return steps;
}

// A row of the block can be drawn before the move only where it comes from
// another row of the block, not from the blank lines the move brings in.
bool stepsValid(const TermMove& m, const std::vector<int>& steps) {
    for (int r : steps) {
        if (r < 0) return true;
        if (termInBlock(m, r) && !termInBlock(m, r + m.by)) return false;
    }
    return true;
}

// Carries out the steps in order. A row of the block drawn before the move
// is drawn where it is now, for the move to carry it into place. With
// `byColour`, rows whose first change is not in the colours set then wait
// until the others are drawn (a colour change saved where two kinds of rows
// change, as the pager's status bar and text). The blank lines the move
// brings in are right for the order that gave the steps; in another order
// they may come in in other colours, so those that are no step are drawn
// last where they differ. A plan that reaches `limit` bytes is given up.
void runSteps(const TermScreen* s, TermPen* pen, const TermGrid& grid, const TermMove& m, const std::vector<int>& steps,
              bool byColour, size_t limit, std::string& out) {
    TermBlankLine blank;
    bool moved = !m.by;
    std::vector<int> later;
    for (int r : steps) {
        if (out.size() >= limit) return;
        if (r < 0) {
            termMoveBlock(s, pen, grid, m, out);
            blank.take(s, *pen, grid.cols);
            moved = true;
        } else if (!moved) {
            int at = termInBlock(m, r) ? r + m.by : r;
            termDrawRow(s, pen, grid, r, at, termShownRow(s, at), out);
        } else {
            TermRowView was = termRowAfterMove(s, m, r, blank);
            int c = termFirstChange(grid, r, was);
            if (byColour && c >= 0 && !termInPenColours(pen, grid.cells[size_t(r * grid.cols + c)])) later.push_back(r);
            else termDrawRow(s, pen, grid, r, r, was, out);
        }
    }
    for (int r : later) {
        if (out.size() >= limit) return;
        termDrawRow(s, pen, grid, r, r, termRowAfterMove(s, m, r, blank), out);
    }
    for (int r = termFirstNewRow(m); m.by && r < termFirstNewRow(m) + std::abs(m.by); r++) {
        if (std::find(steps.begin(), steps.end(), r) == steps.end()) termDrawRow(s, pen, grid, r, r, blank.view(), out);
    }
    drawCursor(s, pen, grid, out);
}

}  // namespace

// Each way of making the block move found, each erase, and none; with a
// few steps every order of them, so that cursor moves and colour changes
// fall where they cost least; with more, the move and then the rows by
// colour. Every plan leaves the grid on the terminal.
void termDrawChanges(TermScreen* s, const TermGrid& grid, std::string& out) {
    std::string best;
    TermPen bestPen;
    bool have = false;
    auto tryPlan = [&](const TermMove& m, const std::vector<int>& steps, bool byColour) {
        TermPen pen = s->pen;
        std::string o;
        runSteps(s, &pen, grid, m, steps, byColour, have ? best.size() : SIZE_MAX, o);
        if (have && o.size() >= best.size()) return;
        best = std::move(o);
        bestPen = pen;
        have = true;
    };
    TermRowMatcher matches(s, grid);
    std::vector<TermMove> choices = termMoveChoices(s, grid, termFindScroll(grid, matches));
    std::rotate(choices.begin(), choices.begin() + 1, choices.end());  // no move last: it is seldom best
    for (const TermMove& m : termEraseChoices(s, grid, matches)) choices.push_back(m);
    for (const TermMove& m : choices) {
        std::vector<int> steps = stepsFor(s, grid, m, matches);
        if (steps.size() > kPlanSteps) {
            tryPlan(m, steps, true);
            continue;
        }
        do {  // the steps start sorted: the move, then the rows from the top
            if (stepsValid(m, steps)) tryPlan(m, steps, false);
        } while (std::next_permutation(steps.begin(), steps.end()));
    }
    out += best;
    s->pen = bestPen;
    s->shown = grid.cells;
    s->known.assign(s->shown.size(), 1);
}
