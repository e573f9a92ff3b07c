// SPDX-License-Identifier: MIT
// The text console the shell and the pager draw through: a window on the
// 80x25 text page, a current attribute, a cursor, writes and key input.
// Positions are 1-based columns and rows inside the window.
#pragma once

#include <cstdint>

enum { CON_CURSOR_HIDDEN = 0, CON_CURSOR_NORMAL = 1 };

int conWindow(int left, int top, int right, int bottom);  // screen coordinates
int conTextColor(int colour);      // bits 0-3 and 7 of the attribute
int conTextBackground(int colour);  // bits 4-6, from the colour's low three bits
int conTextAttr(int attr);
int conAttr();
int conClear();     // blanks the window in the current attribute, cursor home
int conClearEol();  // blanks from the cursor to the window's right edge
int conGotoXY(int col, int row);
int conWhereX();
int conWhereY();
int conCursor(int shape);
int conPuts(const char* s);
// As conPuts, but the window never scrolls: a glyph in the window's last
// cell is written and the cursor stays on that cell; a second glyph there,
// or a line feed on the bottom row, ends the string unwritten.
int conPutsNoScroll(const char* s);
int conPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Copies the cells of a screen rectangle to (destLeft, destTop); overlap is safe.
int conMoveText(int left, int top, int right, int bottom, int destLeft, int destTop);
int conKeyWaiting();  // a key character is ready; acts on Ctrl-C / Ctrl-Break
int conReadKey();     // one character, no echo; an extended key gives 0, then its scan code
int conReadKeyCode(); // one key: its character, or an extended key's scan code times 256
// Back to power-on state: whole-screen window, attribute 07h (tests use it).
void conReset();
