// SPDX-License-Identifier: MIT
// The menu engine every menu runs on.
#include "readfile/menu.h"

#include "console/console.h"
#include "console/keys.h"
#include "pc/machine.h"
#include "readfile/readfile.h"
#include "uncrunch/uncrunch.h"

namespace {

enum { LABEL_COLOUR = 15, HIGHLIGHT_COLOUR = 14 };

// Entry 0 is the blank above the labels: movement skips it, wrapping
// between entry 1 and the last entry.
int16_t moveUp(int16_t i, int16_t last) { return i > 1 ? int16_t(i - 1) : last; }
int16_t moveDown(int16_t i, int16_t last) { return i < last ? int16_t(i + 1) : int16_t(1); }

// The machine's pointer works in 0-based cells.
void tellView(const MenuView& menu, int16_t i) { pcViewMenu(menu.labels, menu.count, menu.col - 1, menu.row - 1, i); }

void highlight(const MenuView& menu, int16_t oldi, int16_t i) {
    conGotoXY(menu.col, menu.row + oldi);
    conTextColor(LABEL_COLOUR);
    conPuts(menu.labels[oldi]);
    conTextColor(HIGHLIGHT_COLOUR);
    conGotoXY(menu.col, menu.row + i);
    conPuts(menu.labels[i]);
    conGotoXY(menu.col, menu.row + i);  // the cursor rests on the label's first character
    tellView(menu, i);
}

}  // namespace

int Draw_labels(const char** labels, int16_t count, int col, int row) {
    conGotoXY(col, row);
    conTextColor(LABEL_COLOUR);
    for (int k = 0; k < count; k++) {
        conPuts(labels[k]);
        conGotoXY(col, row + 1 + k);
    }
    return 0;
}

int Menu_loop(const MenuView& menu, MenuEnter enter) {
    const int16_t last = int16_t(menu.count - 1);
    int16_t i = 0;  // no label is highlighted until the first movement key
    int ok = 1;
    Draw_labels(menu.labels, menu.count, menu.col, menu.row);
    conGotoXY(menu.col, menu.row + 1);
    tellView(menu, i);
    while (ok) {
        if (!conKeyWaiting()) continue;
        int16_t oldi = i;
        int command = 0;
        switch (conReadKeyCode()) {
            case KEY_ENTER: command = 1; break;
            case KEY_ESCAPE: ok = 0; break;
            case KEY_SPACE:
            case KEY_DOWN: i = moveDown(i, last); break;
            case KEY_UP: i = moveUp(i, last); break;
            case KEY_CTRL_F: Find_package(menu); break;
            default: break;
        }
        // `enter` gets the entry by value, so it is current again afterwards.
        if (command && !enter(menu, i)) ok = 0;
        highlight(menu, oldi, i);
    }
    return 0;
}

int Repaint_menu(const MenuView& menu) {
    conClear();
    DisplayAnsi();
    Draw_labels(menu.labels, menu.count, menu.col, menu.row);
    return 0;
}
