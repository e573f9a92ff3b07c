// SPDX-License-Identifier: MIT
// Code page 437, the PC's character set, as Unicode, and the UTF-8 the hosts
// speak.
#pragma once

#include <cstddef>
#include <cstdint>

// The glyph each byte shows on the PC screen: 01h-1Fh and 7Fh are their
// graphic glyphs, 00h a blank and FFh a no-break space.
extern const char32_t pcCp437[256];

// Writes the UTF-8 form of pcCp437[byte] to out (at most 4 bytes); returns its length.
size_t pcCp437Utf8(uint8_t byte, char* out);

// The byte that shows glyph `u`, or -1 when code page 437 lacks it. A blank
// is 20h (not 00h, which shows the same).
int pcCp437Byte(char32_t u);
// The byte that types `u` as a character (20h-FFh but 7Fh: the glyphs of the
// control bytes are not typed), or -1.
int pcCp437Char(char32_t u);

// Writes the UTF-8 form of code point `u` to out (at most 4 bytes); returns its length.
size_t pcUtf8Encode(char32_t u, char* out);

// Decodes the UTF-8 character at s, of which n bytes are at hand. Returns its
// length with *u set; 0 when the n bytes end inside the character; -1 when s
// starts no character (a stray continuation byte, an overlong lead C0h/C1h, a
// lead past F7h, a lead not followed by its continuation bytes): skip one byte.
int pcUtf8Decode(const char* s, size_t n, char32_t* u);
