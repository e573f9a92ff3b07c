// SPDX-License-Identifier: MIT
// The document pager: a status bar on row 1 and 24 rows of text below it,
// moved by lines and by pages of 24 lines, and words found in it (Ctrl+F,
// F3).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/keys.h"
#include "list/find.h"
#include "list/list.h"
#include "pc/machine.h"
#include "vgl/vgl.h"

namespace {

enum { STATUS_ATTR = 0x20, TEXT_ATTR = 0x0F };
enum { COLS = 80, FIRST_TEXT_ROW = 2, LAST_ROW = 25, PAGE = 24 };

void statusBar(int16_t top, int16_t linecount) {
    conGotoXY(1, 1);
    conTextAttr(STATUS_ATTR);
    conPrintf("Commands: %c%c%c%c PgUp/PgDown Space/Return ESC=Exit    Line: %i out of %i ", 0x18, 0x19, 0x1B,
              0x1A, top, linecount);
    conClearEol();
    conTextAttr(TEXT_ATTR);
}

// Writes pool line k from column 1 of `row`, without its newline. A line
// longer than the row carries over to the next row as the console wraps it;
// on the bottom row the text stops where the console would wrap, so the
// screen never scrolls. A line without a buffer is not touched.
void showLine(char** filebuf, int16_t k, int row) {
    const char* line = filebuf[k];
    if (!line) return;
    char text[LIST_LINE_BUFFER];
    size_t n = 0;
    while (n < sizeof text - 1 && line[n] && line[n] != '\n') n++;
    std::memcpy(text, line, n);
    text[n] = 0;
    conGotoXY(1, row);
    conPutsNoScroll(text);
}

// Lines from `first` on, one to a row from `row` to the bottom, as far as
// the document reaches.
void showLines(char** filebuf, int16_t linecount, int16_t first, int row, int lastRow) {
    for (int16_t k = first; k < linecount && row <= lastRow; k++, row++) showLine(filebuf, k, row);
}

void lineDown(char** filebuf, int16_t top, int16_t linecount) {
    conMoveText(1, FIRST_TEXT_ROW + 1, COLS, LAST_ROW, 1, FIRST_TEXT_ROW);
    conGotoXY(1, LAST_ROW);
    conClearEol();
    showLines(filebuf, linecount, int16_t(top + PAGE - 1), LAST_ROW, LAST_ROW);
    statusBar(top, linecount);
    conGotoXY(1, FIRST_TEXT_ROW);
}

void lineUp(char** filebuf, int16_t top, int16_t linecount) {
    conMoveText(1, FIRST_TEXT_ROW, COLS, LAST_ROW - 1, 1, FIRST_TEXT_ROW + 1);
    conGotoXY(1, FIRST_TEXT_ROW);
    conClearEol();
    showLines(filebuf, linecount, top, FIRST_TEXT_ROW, FIRST_TEXT_ROW);
    statusBar(top, linecount);
}

void repaint(char** filebuf, int16_t top, int16_t linecount) {
    conClear();
    statusBar(top, linecount);
    showLines(filebuf, linecount, top, FIRST_TEXT_ROW, LAST_ROW);
    conGotoXY(1, FIRST_TEXT_ROW);
}

// The top line after `key`, kept between 0 and `last`.
int16_t moved(int key, int16_t top, int16_t last) {
    int t = top;
    switch (key) {
        case KEY_UP: t = top - 1; break;
        case KEY_DOWN:
        case KEY_ENTER: t = top + 1; break;
        case KEY_PAGE_UP: t = top - PAGE; break;
        case KEY_PAGE_DOWN:
        case KEY_SPACE: t = top + PAGE; break;
        case KEY_CTRL_HOME:
        case KEY_CTRL_PAGE_UP: t = 0; break;
        case KEY_CTRL_END:
        case KEY_CTRL_PAGE_DOWN: t = last; break;
        default: break;
    }
    return int16_t(std::clamp(t, 0, int(last)));
}

// The page's rows as the machine's pointer counts them, from 0.
void tellView(const char* filename, int16_t top, int16_t linecount) {
    pcViewDocument(filename, top + 1, linecount, FIRST_TEXT_ROW - 1, LAST_ROW - 1);
}

// The words of the last find and the match it marked (line -1: none
// marked). A move takes the mark away.
struct Finding {
    char words[FIND_MOST_WORDS + 1];
    int16_t line, at, length;
};

void showMark(char** filebuf, const Finding& f, int16_t top, int on) {
    if (f.line >= 0) Find_mark(filebuf[f.line], FIRST_TEXT_ROW + f.line - top, f.at, f.length, on, TEXT_ATTR);
}

// The top line of the last page.
int16_t lastTop(int16_t linecount) { return linecount > PAGE ? int16_t(linecount - PAGE) : int16_t(0); }

// Shows the first match at or after offset `at` of line `line`, or else the
// first of the document with a notice that the search went on from the top:
// its line on row 2 unless the last page is reached, the match marked.
// Without a match the bell rings and nothing changes. Returns the top line.
int16_t showMatch(char** filebuf, const char* filename, int16_t linecount, int16_t top, int16_t line, int16_t at,
                  Finding& f) {
    int16_t foundAt = 0;
    int16_t found = Find_next(filebuf, linecount, line, at, f.words, &foundAt);
    const bool wrapped = found < 0 && (line > 0 || at > 0);
    if (wrapped) found = Find_next(filebuf, linecount, 0, 0, f.words, &foundAt);
    if (found < 0) {
        pcBell();
        return top;
    }
    showMark(filebuf, f, top, 0);
    const int16_t shown = std::min(found, lastTop(linecount));
    if (shown != top) {
        repaint(filebuf, shown, linecount);
        tellView(filename, shown, linecount);
    }
    f.line = found, f.at = foundAt, f.length = int16_t(std::strlen(f.words));
    showMark(filebuf, f, shown, 1);
    if (wrapped) Find_notice(1, "End of the document reached: found from the top");
    return shown;
}

// Ctrl+F asks for words on the status bar's row and finds them from the top
// line on; F3 finds the next match after the one marked (from the top line
// when none is), and asks first when nothing was asked yet.
int16_t find(char** filebuf, const char* filename, int16_t linecount, int16_t top, int key, Finding& f) {
    int16_t line = top, at = 0;
    if (key == KEY_CTRL_F || !f.words[0]) {
        char words[FIND_MOST_WORDS + 1];
        if (!Find_prompt(1, words)) return top;
        std::memcpy(f.words, words, sizeof words);
    } else if (f.line >= 0) {
        line = f.line, at = int16_t(f.at + 1);
    }
    return showMatch(filebuf, filename, linecount, top, line, at, f);
}

// The pager, opened at the first match of `words` when they are given.
int page(char** filebuf, const char* filename, int16_t linecount, const char* words) {
    linecount = std::clamp(linecount, int16_t(0), MaxFileSize);
    const int16_t last = lastTop(linecount);
    int16_t top = 0;
    Finding f{};
    f.line = -1;

    vglTerm();
    conWindow(1, 1, COLS, LAST_ROW);
    conTextAttr(TEXT_ATTR);
    repaint(filebuf, top, linecount);
    tellView(filename, top, linecount);
    if (words && words[0]) {
        std::snprintf(f.words, sizeof f.words, "%s", words);
        top = showMatch(filebuf, filename, linecount, top, 0, 0, f);
    }

    for (;;) {
        if (!conKeyWaiting()) continue;
        int key = conReadKeyCode();
        if (key == KEY_ESCAPE) return 0;
        if (key == KEY_CTRL_F || key == KEY_F3) {
            top = find(filebuf, filename, linecount, top, key, f);
            continue;
        }
        int16_t old = top;
        top = moved(key, top, last);
        if (top != old) {
            showMark(filebuf, f, old, 0);
            f.line = -1;
        }
        // The size of the move, not the key, decides how the screen changes.
        if (top == old + 1) lineDown(filebuf, top, linecount);
        else if (top == old - 1) lineUp(filebuf, top, linecount);
        else if (top != old) repaint(filebuf, top, linecount);
        if (top != old) tellView(filename, top, linecount);
    }
}

}  // namespace

int list(const char* txtfile, char** filebuf) {
    int16_t count = Getfile(filebuf, txtfile);
    return Draw_buffer(filebuf, txtfile, count);
}

int Draw_buffer(char** filebuf, const char* filename, int16_t linecount) {
    return page(filebuf, filename, linecount, nullptr);
}

int List_found(const char* txtfile, char** filebuf, const char* words) {
    return page(filebuf, txtfile, Getfile(filebuf, txtfile), words);
}
