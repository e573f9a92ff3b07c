// SPDX-License-Identifier: MIT
// The short view: a terminal one row shorter than the 80x25 page (80x24,
// the common default) shows 24 of its 25 rows.
//
// The view is a window on rows 1-24 or 2-25 that goes where the page shows
// something new: to row 1 when new content comes there (a line scrolled in
// at the top, a screen whose last row is blank, as the menus' is), to row
// 25 when it comes there (a line scrolled in at the bottom, a new page of a
// document, whose rows are all text), and to the cursor's row. When both
// edge rows get new content at once, the window holds row 25 and row 1 is
// shown for a while (TERM_VIEW_PEEK_NS) over row 2, so that the pager's
// status bar shows each time it changes while the text below it stays put:
// only the top terminal row changes when the status bar comes and goes.
// Likewise row 25 over row 24 when the window holds row 1 and only row 25
// changed.
#pragma once

#include <vector>

#include "pc/terminal/screen.h"

constexpr long long TERM_VIEW_PEEK_NS = 2'000'000'000;

struct TermView {
    int first = 0;               // the window's first page row (0-based)
    int peek = 0;                // the hidden edge row is shown over its neighbour
    long long peekUntil = 0;     // steady-clock nanoseconds
    std::vector<TermCell> last;  // the page last seen
    std::vector<int> from;       // the page row each row shown shows, as last picked
};

// Forgets the page (a new terminal size).
void termViewReset(TermView* v);

// Makes `shown` the page rows that a terminal of `rows` rows (the page's
// rows less one) shows now, with the cursor where its row is shown.
void termViewPick(TermView* v, const TermGrid& page, int rows, long long now, TermGrid* shown);

// When the view changes on its own (a peek ends), or a large value.
long long termViewDeadline(const TermView* v);
