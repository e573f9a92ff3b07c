// SPDX-License-Identifier: MIT
// Finding words in the document pool, and the one-row prompt and notices
// that go with it. Letters match whatever their case and accents: "e" finds
// "E", "é" and "É".
#pragma once

#include <cstdint>

enum { FIND_MOST_WORDS = 64 };  // bytes the prompt takes

// The byte a code page 437 byte is compared as: letters in lower case
// without their accents, every other byte as it is.
int Find_fold(int c);

// The first match at or after offset `at` of line `line`, in lines `line`
// to linecount - 1 of the pool: returns its line, with its offset in
// *found_at, or -1 when there is none.
int16_t Find_next(char** filebuf, int16_t linecount, int16_t line, int16_t at, const char* words,
                  int16_t* found_at);

// The number of lines of the pool that hold `words`.
int16_t Find_count(char** filebuf, int16_t linecount, const char* words);

// Asks for words on screen row `row` in the row's own colours and reads
// them into `words` (FIND_MOST_WORDS + 1 bytes): typed characters, Backspace,
// Enter, Escape. The row and the cursor are put back as they were. Returns
// the number of bytes typed, 0 after Escape or an empty Enter.
int Find_prompt(int row, char* words);

// Shows `text` on screen row `row` in the row's own colours for a moment,
// or until a key is pressed (the key stays for the caller), then puts the
// row back.
int Find_notice(int row, const char* text);

// Shows the match of `length` bytes at offset `at` of `line`, written from
// column 1 of screen row `row`, in the match attribute (on = 1), or back in
// `attr` (on = 0). Only the part on the row itself is marked, and nothing
// when a control byte before the match's end moves the line's text.
int Find_mark(const char* line, int row, int at, int length, int on, int attr);
