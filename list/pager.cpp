// The document pager: a status bar on row 1 and 24 rows of text below it,
// moved by lines and by pages of 24 lines.
#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/keys.h"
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

}  // namespace

int list(const char* txtfile, char** filebuf) {
    int16_t count = Getfile(filebuf, txtfile);
    return Draw_buffer(filebuf, txtfile, count);
}

int Draw_buffer(char** filebuf, const char* filename, int16_t linecount) {
    linecount = std::clamp(linecount, int16_t(0), MaxFileSize);
    const int16_t last = linecount > PAGE ? int16_t(linecount - PAGE) : int16_t(0);
    int16_t top = 0;

    vglTerm();
    conWindow(1, 1, COLS, LAST_ROW);
    conTextAttr(TEXT_ATTR);
    repaint(filebuf, top, linecount);
    tellView(filename, top, linecount);

    for (;;) {
        if (!conKeyWaiting()) continue;
        int key = conReadKeyCode();
        if (key == KEY_ESCAPE) return 0;
        int16_t old = top;
        top = moved(key, top, last);
        // The size of the move, not the key, decides how the screen changes.
        if (top == old + 1) lineDown(filebuf, top, linecount);
        else if (top == old - 1) lineUp(filebuf, top, linecount);
        else if (top != old) repaint(filebuf, top, linecount);
        if (top != old) tellView(filename, top, linecount);
    }
}
