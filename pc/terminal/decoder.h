// SPDX-License-Identifier: MIT
// Terminal input bytes -> key events, mouse reports (xterm's SGR form and
// its older one) and the terminal's answers to our queries. Knows the
// xterm sequences with their modifier forms, SS3 keys,
// the kitty keyboard protocol (with release events), bracketed paste, UTF-8,
// and any extra key strings the terminal's description adds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pc/terminal/keys.h"

enum TermEventType {
    TE_PRESS = 1,
    TE_REPEAT,
    TE_RELEASE,
    TE_PASTE,          // one key of a bracketed paste
    TE_POINTER,        // a mouse report; key = TermPointer, a = column, b = row (0-based terminal cells)
    TE_REPLY_DA,       // primary device attributes; a = 1 when sixel graphics are listed
    TE_REPLY_KEYBOARD, // kitty keyboard flags; a = the flags
    TE_REPLY_GRAPHICS, // kitty graphics query; a = 1 when it answered OK
    TE_REPLY_PALETTE,  // an OSC 4 colour report; a = the colour index
    TE_REPLY_PIXELS,   // text area size in pixels; a = width, b = height
    TE_REPLY_GEOMETRY, // the largest sixel image; a = width, b = height
};

// What a mouse report did: only these are kept (releases, drags, other
// buttons are dropped).
enum TermPointer { TP_TAP = 1, TP_WHEEL_UP, TP_WHEEL_DOWN };

struct TermEvent {
    int type;
    int key;   // TermKeyName or a code point, for the key events
    int mods;  // TM_* bits
    int a, b;
};

// A key string from the terminal's description, tried before the built-in
// grammar (for terminals whose keys differ from xterm's).
struct TermKeyString {
    std::string seq;
    int key;
    int mods;
};

// A paste longer than this ends its paste state: a start marker whose end
// never comes must not make the rest of the session pasted text. Far more
// than anyone pastes into a reader of menus.
constexpr size_t TERM_PASTE_MAX_BYTES = 16u << 20;

struct TermDecoder {
    std::string pending;  // bytes received; those before `used` are decoded
    size_t used = 0;
    int utf8 = 1;         // else bytes 80h-FFh are Latin-1 characters
    int inPaste = 0;
    size_t pasteBytes = 0;  // bytes of the current paste so far
    int afterPasteCr = 0;  // a pasted CR was just seen: a following LF is the same line end
    std::vector<TermKeyString> strings;
};

void termDecoderFeed(TermDecoder* d, const char* bytes, size_t n);

// Takes the next event. Returns 1 with an event, 0 when no complete event
// is left (the rest may be the start of a sequence). `flush` says the
// terminal has been quiet long enough that an incomplete start is final: a
// lone ESC is then the Escape key.
int termDecoderNext(TermDecoder* d, TermEvent* ev, int flush);

// Ends a paste whose end marker did not come (the terminal went quiet).
void termDecoderEndPaste(TermDecoder* d);

// The pending bytes begin a sequence that more input may complete, or else
// a quiet terminal settles (a lone ESC becomes the Escape key, the start of
// a paste's end marker pasted text).
int termDecoderWaiting(const TermDecoder* d);
