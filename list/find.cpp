// SPDX-License-Identifier: MIT
// Finding words in the document pool, and the prompt and notices of a find.
#include "list/find.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/keys.h"
#include "pc/machine.h"

namespace {

enum { LINE_BUFFER = 86 };      // bytes of a pool line's buffer
enum { MOMENT_FRAMES = 140 };   // how long a notice stays: two seconds of retraces
enum { MARK_ATTR = 0x70 };      // black on grey: the match stands out of white on black
constexpr char kAsk[] = "Find: ";

// The accented letters of code page 437 and the letter each is found as.
struct Accent {
    uint8_t letter, base;
};
constexpr Accent kAccents[] = {
    {0x80, 'c'}, {0x81, 'u'}, {0x82, 'e'}, {0x83, 'a'}, {0x84, 'a'}, {0x85, 'a'}, {0x86, 'a'}, {0x87, 'c'},
    {0x88, 'e'}, {0x89, 'e'}, {0x8A, 'e'}, {0x8B, 'i'}, {0x8C, 'i'}, {0x8D, 'i'}, {0x8E, 'a'}, {0x8F, 'a'},
    {0x90, 'e'}, {0x92, 0x91},  // the capital ligature as the small one
    {0x93, 'o'}, {0x94, 'o'}, {0x95, 'o'}, {0x96, 'u'}, {0x97, 'u'}, {0x98, 'y'}, {0x99, 'o'}, {0x9A, 'u'},
    {0xA0, 'a'}, {0xA1, 'i'}, {0xA2, 'o'}, {0xA3, 'u'}, {0xA4, 'n'}, {0xA5, 'n'},
};

constexpr std::array<uint8_t, 256> foldTable() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; c++) t[size_t(c)] = uint8_t(c >= 'A' && c <= 'Z' ? c + 'a' - 'A' : c);
    for (const Accent& a : kAccents) t[a.letter] = a.base;
    return t;
}
constexpr std::array<uint8_t, 256> kFold = foldTable();

// The words as they are compared: folded, at most FIND_MOST_WORDS bytes.
struct Folded {
    uint8_t bytes[FIND_MOST_WORDS];
    int length;
};

Folded folded(const char* words) {
    Folded f{};
    while (f.length < FIND_MOST_WORDS && words[f.length]) {
        f.bytes[f.length] = kFold[uint8_t(words[f.length])];
        f.length++;
    }
    return f;
}

// The length of a pool line's text: up to its newline, within its buffer.
int textLength(const char* line) {
    int n = 0;
    while (n < LINE_BUFFER && line[n] && line[n] != '\n') n++;
    return n;
}

// The offset of the first match in the line's text at or after `from`, or -1.
int matchFrom(const char* line, int from, const Folded& w) {
    if (w.length == 0) return -1;
    const int last = textLength(line) - w.length;
    for (int at = from < 0 ? 0 : from; at <= last; at++) {
        int k = 0;
        while (k < w.length && kFold[uint8_t(line[at + k])] == w.bytes[k]) k++;
        if (k == w.length) return at;
    }
    return -1;
}

uint8_t* cellOf(int col, int row) { return pcTextMem + ((row - 1) * PC_TEXT_COLS + col - 1) * 2; }

// One screen row's cells, kept while a prompt or a notice covers it.
struct SavedRow {
    uint8_t cells[PC_TEXT_COLS * 2];
    int row, col, line, attr;  // the row, and where the cursor and the colours were
};

SavedRow saveRow(int row) {
    SavedRow s;
    std::memcpy(s.cells, cellOf(1, row), sizeof s.cells);
    s.row = row, s.col = conWhereX(), s.line = conWhereY(), s.attr = conAttr();
    return s;
}

void restoreRow(const SavedRow& s) {
    std::memcpy(cellOf(1, s.row), s.cells, sizeof s.cells);
    conGotoXY(s.col, s.line);
    conTextAttr(s.attr);
}

// Writes `text` from column 1 of `row` in the colours of the row's first
// cell, blanks the rest of the row, and leaves the cursor after the text.
// The text stays short of the last column, so nothing wraps.
void showOnRow(int row, const char* text) {
    conTextAttr(cellOf(1, row)[1]);
    conGotoXY(1, row);
    char shown[PC_TEXT_COLS];
    std::snprintf(shown, sizeof shown, "%s", text);
    conPuts(shown);
    const int end = conWhereX();
    conClearEol();
    conGotoXY(end, row);
}

// Characters typed at the prompt: the key words that carry a character
// that shows as itself (not a control character, nor Delete).
bool typable(int key) { return key >= 0x20 && key <= 0xFF && key != 0x7F; }

int readKey() {
    while (!conKeyWaiting()) {
    }
    return conReadKeyCode();
}

}  // namespace

int Find_fold(int c) { return kFold[uint8_t(c)]; }

int16_t Find_next(char** filebuf, int16_t linecount, int16_t line, int16_t at, const char* words,
                  int16_t* found_at) {
    const Folded w = folded(words);
    for (int16_t k = line < 0 ? int16_t(0) : line; k < linecount; k++) {
        if (!filebuf[k]) continue;
        const int hit = matchFrom(filebuf[k], k == line ? at : 0, w);
        if (hit >= 0) {
            *found_at = int16_t(hit);
            return k;
        }
    }
    return -1;
}

int16_t Find_count(char** filebuf, int16_t linecount, const char* words) {
    const Folded w = folded(words);
    int16_t n = 0;
    for (int16_t k = 0; k < linecount; k++) {
        if (filebuf[k] && matchFrom(filebuf[k], 0, w) >= 0) n++;
    }
    return n;
}

int Find_prompt(int row, char* words) {
    const SavedRow saved = saveRow(row);
    int n = 0;
    words[0] = 0;
    for (;;) {
        char shown[sizeof kAsk + FIND_MOST_WORDS];
        std::snprintf(shown, sizeof shown, "%s%s", kAsk, words);
        showOnRow(row, shown);
        const int key = readKey();
        if (key == KEY_ESCAPE) n = 0;
        if (key == KEY_ESCAPE || key == KEY_ENTER) break;
        if (key == KEY_BACKSPACE) {
            if (n > 0) n--;
        } else if (typable(key)) {
            if (n < FIND_MOST_WORDS) words[n++] = char(key);
            else pcBell();
        }
        words[n] = 0;
    }
    words[n] = 0;
    restoreRow(saved);
    return n;
}

int Find_notice(int row, const char* text) {
    const SavedRow saved = saveRow(row);
    showOnRow(row, text);
    for (const uint32_t start = pcFrame(); pcFrame() - start < MOMENT_FRAMES && !conKeyWaiting();) pcWaitRetrace();
    restoreRow(saved);
    return 0;
}

int Find_mark(const char* line, int row, int at, int length, int on, int attr) {
    if (row < 1 || row > PC_TEXT_ROWS || at < 0 || length < 0 || at + length > textLength(line)) return 0;
    // The console moves the cursor for these four, so the text after them
    // does not stand at its offset's column.
    for (int k = 0; k < at + length; k++) {
        if (std::strchr("\a\b\n\r", line[k])) return 0;
    }
    for (int k = at; k < at + length && k < PC_TEXT_COLS; k++) cellOf(k + 1, row)[1] = uint8_t(on ? MARK_ATTR : attr);
    return 1;
}
