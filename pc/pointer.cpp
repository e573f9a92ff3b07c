// SPDX-License-Identifier: MIT
// The view the program reports and the pointer acting on it. A pointer never
// reaches the program as such: a tap or a scroll becomes the key presses that
// would do the same on the screen the view describes, so the program goes
// down the path it takes for those keys.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/internal.h"
#include "pc/keyboard.h"

namespace {

PcView view;

constexpr int kPageOfKeys = 24;  // a scroll keeps at most this many keys queued

void copy(char* dst, size_t size, const char* src) { std::snprintf(dst, size, "%s", src ? src : ""); }

void setKind(int kind) {
    view.kind = kind;
    view.serial++;
}

void press(PcKeyId id, int times = 1) {
    const PcKey& key = pcKey(id);
    for (int k = 0; k < times; k++) {
        pcKeyDown(key.code, key.extended, key.normal);
        pcKeyUp(key.code, key.extended);
    }
}

// The entry of a menu whose label covers cell (col, row), or 0.
int labelAt(int col, int row) {
    const int entry = row - view.row;
    if (entry < 1 || entry >= view.count) return 0;
    const int width = int(std::strlen(view.labels[entry]));
    return col >= view.col && col < view.col + width ? entry : 0;
}

// Moves the highlight to `entry` the short way round (the menu wraps from
// its last entry to entry 1; with none highlighted, Down gives entry 1 and Up
// the last), then Enter.
void openEntry(int entry) {
    const int last = view.count - 1;
    const int from = view.highlight;
    const int downs = from ? (entry - from + last) % last : entry;
    const int ups = from ? (from - entry + last) % last : last - entry + 1;
    if (downs <= ups) press(PCK_DOWN, downs);
    else press(PCK_UP, ups);
    press(PCK_ENTER);
}

}  // namespace

const PcView& pcView() { return view; }

void pcViewNone() { setKind(PC_VIEW_NONE); }
void pcViewAnyKey() { setKind(PC_VIEW_ANY_KEY); }

void pcViewMenu(const char* const* labels, int count, int col, int row, int highlight) {
    view.count = std::clamp(count, 0, PC_VIEW_MOST_ENTRIES);
    for (int k = 0; k < view.count; k++) copy(view.labels[k], sizeof view.labels[k], labels[k]);
    view.col = col;
    view.row = row;
    view.highlight = highlight;
    setKind(PC_VIEW_MENU);
}

void pcViewDocument(const char* file, int topLine, int lines, int firstRow, int lastRow) {
    copy(view.file, sizeof view.file, file);
    view.topLine = topLine;
    view.lines = lines;
    view.firstRow = firstRow;
    view.lastRow = lastRow;
    setKind(PC_VIEW_DOCUMENT);
}

void pcViewPicture(const char* file, const char* caption) {
    copy(view.file, sizeof view.file, file);
    copy(view.caption, sizeof view.caption, caption);
    setKind(PC_VIEW_PICTURE);
}

void pcPointerTap(int col, int row) {
    if (pcKeysQueued()) return;
    switch (view.kind) {
        case PC_VIEW_ANY_KEY:
        case PC_VIEW_PICTURE: press(PCK_ENTER); break;
        case PC_VIEW_MENU:
            if (int entry = labelAt(col, row)) openEntry(entry);
            break;
        case PC_VIEW_DOCUMENT:
            if (row >= 0 && row < PC_TEXT_ROWS) press(2 * row < PC_TEXT_ROWS ? PCK_PGUP : PCK_PGDN);
            break;
        default: break;
    }
}

void pcPointerScroll(int lines) {
    if (view.kind != PC_VIEW_DOCUMENT || !lines) return;
    const int room = std::max(0, kPageOfKeys - pcKeysQueued());
    press(lines > 0 ? PCK_DOWN : PCK_UP, std::min(lines > 0 ? lines : -lines, room));
}

void pcResetView() { view = PcView{}; }
