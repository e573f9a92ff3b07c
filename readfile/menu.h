// SPDX-License-Identifier: MIT
// The menu engine every menu runs on.
#pragma once

#include <cstdint>

// A running menu: the labels it shows (entry 0 is the blank above them),
// where entry 0 is drawn, and the catalogue's menu it is.
struct MenuView {
    const char** labels;
    int16_t count;
    int col, row;
    int16_t menu;
};

// What Enter does in one menu: runs the action of `entry` and repaints the
// menu's screen. Returns 0 when the menu is to end (its Back or quit entry),
// else 1.
using MenuEnter = int (*)(const MenuView& menu, int16_t entry);

// Draws entries 0 to count - 1 of a label array, entry k at (col, row + k),
// in white.
int Draw_labels(const char** labels, int16_t count, int col, int row);

// The menu loop: draws the labels, then polls keys (Up, Down, Space, Enter,
// Escape) and moves the highlight until Escape or until `enter` returns 0;
// Ctrl+F searches the package (Find_package). The caller has painted the
// screen behind the labels.
int Menu_loop(const MenuView& menu, MenuEnter enter);

// Ctrl+F in a menu: asks for words on the help bar's row and lists the
// documents that hold them in a results menu, from which Enter opens one at
// its first match; Back or Escape comes back to `menu`, repainted. Without a
// match the help bar's row says so for a moment and `menu` stays as it was.
int Find_package(const MenuView& menu);

// The repaint after an action in the document menus: clear the screen, the
// title screen, the labels.
int Repaint_menu(const MenuView& menu);
