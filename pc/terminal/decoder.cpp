// SPDX-License-Identifier: MIT
// Decoding terminal input. Every parser returns how many bytes it used
// (with ev->type left 0 for input that means nothing to us), or 0 when the
// bytes end before the sequence does.
#include "pc/terminal/decoder.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "pc/cp437.h"
#include "pc/terminal/escapes.h"

namespace {

constexpr char ESC = 0x1B;
constexpr size_t kMaxSequence = 64;   // longer "sequences" are line noise
constexpr size_t kMaxString = 4096;   // OSC / APC / DCS answers we read

bool isPrefix(std::string_view s, size_t from, const char* whole, size_t wholeLen) {
    size_t have = s.size() - from;
    return have < wholeLen && s.compare(from, have, whole, have) == 0;
}

// ---- single characters

void setKey(TermEvent* ev, int type, int key, int mods) {
    ev->type = type;
    ev->key = key;
    ev->mods = mods;
}

// A control byte as the key that sends it.
void controlKey(unsigned char c, int* key, int* mods) {
    *mods = 0;
    switch (c) {
        case 0x0D: *key = TK_ENTER; return;
        case 0x09: *key = TK_TAB; return;
        case 0x7F:
        case 0x08: *key = TK_BACKSPACE; return;  // both are sent for Backspace
        case 0x1B: *key = TK_ESCAPE; return;
        default: break;
    }
    *mods = TM_CTRL;
    if (c == 0x0A) *key = TK_ENTER;
    else if (c == 0x00) *key = '2';
    else if (c <= 0x1A) *key = 'a' + c - 1;
    else *key = "\\]6-"[c - 0x1C];
}

// One character: a control byte, ASCII, or a UTF-8 sequence.
size_t parseChar(const TermDecoder* d, std::string_view s, size_t at, int* key, int* mods, int flush) {
    unsigned char c = s[at];
    *mods = 0;
    if (c < 0x20 || c == 0x7F) {
        controlKey(c, key, mods);
        return 1;
    }
    if (c < 0x80) {
        *key = c;
        return 1;
    }
    if (!d->utf8) {
        *key = c >= 0xA0 ? c : 0;  // C1 controls mean nothing
        return 1;
    }
    char32_t u;
    int len = pcUtf8Decode(s.data() + at, s.size() - at, &u);
    if (len == 0) return flush ? (*key = 0, 1) : 0;  // the rest may come in the next read
    if (len < 0) {
        *key = 0;  // a broken sequence: drop its lead byte
        return 1;
    }
    *key = int(u);
    return size_t(len);
}

// ---- CSI

struct CsiParams {
    int count = 0;
    int field[8][4] = {};  // fields split by ';', subfields by ':'
    int sub[8] = {};       // subfields present in each field
};

void parseParams(std::string_view s, size_t from, size_t to, CsiParams* p) {
    if (from == to) return;
    p->count = 1;
    for (size_t k = from; k < to; k++) {
        char c = s[k];
        int f = p->count - 1, n = p->sub[f];
        if (c == ';') {
            if (p->count < 8) p->count++;
        } else if (c == ':') {
            if (n < 3) p->sub[f]++;
        } else if (c >= '0' && c <= '9') {
            int& v = p->field[f][n];
            if (v < 1000000) v = v * 10 + (c - '0');
        }
    }
}

int param(const CsiParams& p, int f, int sub, int absent) {
    if (f >= p.count || sub > p.sub[f]) return absent;
    int v = p.field[f][sub];
    return v ? v : absent;
}

// xterm's modifier parameter (1 + bits) and kitty's event subfield.
void modifiers(const CsiParams& p, int f, TermEvent* ev) {
    int bits = param(p, f, 0, 1) - 1;
    ev->mods = (bits & 1 ? TM_SHIFT : 0) | (bits & (2 | 32) ? TM_ALT : 0) | (bits & 4 ? TM_CTRL : 0);
    int kind = param(p, f, 1, 1);
    ev->type = kind == 3 ? TE_RELEASE : kind == 2 ? TE_REPEAT : TE_PRESS;
    // Caps Lock (bit 64) shifts the letters.
    if ((bits & 64) && ev->key >= 'a' && ev->key <= 'z') ev->mods ^= TM_SHIFT;
}

int tildeKey(int n) {
    switch (n) {
        case 1: case 7: return TK_HOME;
        case 2: return TK_INSERT;
        case 3: return TK_DELETE;
        case 4: case 8: return TK_END;
        case 5: return TK_PGUP;
        case 6: return TK_PGDN;
        case 11: case 12: case 13: case 14: case 15: return TK_F1 + n - 11;
        case 17: case 18: case 19: case 20: case 21: return TK_F1 + 5 + n - 17;
        case 23: case 24: return TK_F1 + 10 + n - 23;
        default: return 0;
    }
}

int letterKey(char final) {
    switch (final) {
        case 'A': return TK_UP;
        case 'B': return TK_DOWN;
        case 'C': return TK_RIGHT;
        case 'D': return TK_LEFT;
        case 'H': return TK_HOME;
        case 'F': return TK_END;
        case 'P': return TK_F1;
        case 'Q': return TK_F1 + 1;
        case 'R': return TK_F1 + 2;
        case 'S': return TK_F1 + 3;
        default: return 0;
    }
}

// The kitty protocol's key numbers: Unicode for characters, a few C0 codes,
// and private-use numbers for the keypad and the modifier keys.
int kittyKey(int code) {
    switch (code) {
        case 27: return TK_ESCAPE;
        case 13: case 57414: return TK_ENTER;
        case 9: return TK_TAB;
        case 127: case 8: return TK_BACKSPACE;
        case 57417: return TK_LEFT;
        case 57418: return TK_RIGHT;
        case 57419: return TK_UP;
        case 57420: return TK_DOWN;
        case 57421: return TK_PGUP;
        case 57422: return TK_PGDN;
        case 57423: return TK_HOME;
        case 57424: return TK_END;
        case 57425: return TK_INSERT;
        case 57426: return TK_DELETE;
        case 57441: return TK_LSHIFT;
        case 57442: return TK_LCTRL;
        case 57443: return TK_LALT;
        case 57447: return TK_RSHIFT;
        case 57448: return TK_RCTRL;
        case 57449: return TK_RALT;
        default: break;
    }
    if (code >= 57399 && code <= 57408) return '0' + code - 57399;
    static const char kKeypad[] = "./*-+\0=,";  // 57409 to 57416; 57414 is Enter, above
    if (code >= 57409 && code <= 57416) return kKeypad[code - 57409];
    if (code < 0x20 || (code >= 0xE000 && code < 0xF900) || code >= 0x110000) return 0;
    return code;
}

void csiKey(TermDecoder* d, const CsiParams& p, char final, TermEvent* ev) {
    switch (final) {
        case '~': {
            int n = param(p, 0, 0, 0);
            if (n == 200) {
                d->inPaste = 1;
                d->afterPasteCr = 0;
                d->pasteBytes = 0;
                return;
            }
            if (n == 27) {  // xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
                ev->key = kittyKey(param(p, 2, 0, 0));
                modifiers(p, 1, ev);
                return;
            }
            ev->key = tildeKey(n);
            modifiers(p, 1, ev);
            return;
        }
        case 'u': {
            ev->key = kittyKey(param(p, 0, 0, 0));
            modifiers(p, 1, ev);
            // The associated text has Shift and the layout applied already.
            int text = param(p, 2, 0, 0);
            if (text >= 0x20 && ev->type != TE_RELEASE && !(ev->mods & (TM_CTRL | TM_ALT))) {
                ev->key = text;
                ev->mods = 0;
            }
            return;
        }
        case 'Z':
            ev->key = TK_TAB;
            modifiers(p, 1, ev);
            ev->mods |= TM_SHIFT;
            return;
        default:
            ev->key = letterKey(final);
            modifiers(p, 1, ev);
            return;
    }
}

void csiReply(const CsiParams& p, char marker, char final, TermEvent* ev) {
    if (marker == '?' && final == 'c') {
        ev->type = TE_REPLY_DA;
        for (int f = 0; f < p.count; f++) ev->a |= p.field[f][0] == 4;
    } else if (marker == '?' && final == 'u') {
        ev->type = TE_REPLY_KEYBOARD;
        ev->a = param(p, 0, 0, 0);
    } else if (marker == '?' && final == 'S' && p.count == 4 && param(p, 0, 0, 0) == 2 && param(p, 1, 0, 0) == 0) {
        ev->type = TE_REPLY_GEOMETRY;  // graphics attributes: item 2 (sixel geometry), status 0 (done)
        ev->a = param(p, 2, 0, 0);
        ev->b = param(p, 3, 0, 0);
    } else if (!marker && final == 't' && param(p, 0, 0, 0) == 4) {
        ev->type = TE_REPLY_PIXELS;
        ev->a = param(p, 2, 0, 0);
        ev->b = param(p, 1, 0, 0);
    }
}

// A mouse report's button code: bits 0-1 the button, 4 8 16 the modifiers
// (ignored), 32 a motion, 64 the wheel. Kept: the first button pressed, and
// the wheel's notches.
void pointer(int code, bool press, int col, int row, TermEvent* ev) {
    const int button = code & ~(4 | 8 | 16);
    const int what = !press ? 0 : button == 0 ? TP_TAP : button == 64 ? TP_WHEEL_UP : button == 65 ? TP_WHEEL_DOWN : 0;
    if (!what || col < 0 || row < 0) return;
    ev->type = TE_POINTER;
    ev->key = what;
    ev->a = col;
    ev->b = row;
}

size_t parseCsi(TermDecoder* d, std::string_view s, TermEvent* ev) {
    size_t k = 2;
    // The older mouse report, CSI M and three bytes of 32 + button, column
    // and row (1-based): a terminal without the SGR form sends it.
    if (s.size() > 2 && s[2] == 'M') {
        if (s.size() < 6) return 0;
        pointer(uint8_t(s[3]) - 32, (uint8_t(s[3]) & 3) != 3, uint8_t(s[4]) - 33, uint8_t(s[5]) - 33, ev);
        return 6;
    }
    char marker = 0;
    if (k < s.size() && s[k] >= 0x3C && s[k] <= 0x3F) marker = s[k++];
    size_t paramsFrom = k;
    while (k < s.size() && s[k] >= 0x30 && s[k] <= 0x3F) k++;
    size_t paramsTo = k;
    bool intermediates = false;
    while (k < s.size() && s[k] >= 0x20 && s[k] <= 0x2F) k++, intermediates = true;
    if (k >= s.size()) return s.size() > kMaxSequence ? s.size() : 0;
    unsigned char final = s[k];
    if (final < 0x40 || final > 0x7E) return k;  // broken: drop what came before the stray byte
    CsiParams p;
    parseParams(s, paramsFrom, paramsTo, &p);
    if (intermediates) return k + 1;
    if (marker == '<' && (final == 'M' || final == 'm')) {  // SGR mouse: CSI < button ; column ; row M (m: release)
        pointer(param(p, 0, 0, 0), final == 'M', param(p, 1, 0, 0) - 1, param(p, 2, 0, 0) - 1, ev);
    } else if (marker) csiReply(p, marker, char(final), ev);
    else if (final == 't') csiReply(p, 0, 't', ev);
    else csiKey(d, p, char(final), ev);
    if (ev->type >= TE_PRESS && ev->type <= TE_RELEASE && !ev->key) ev->type = 0;
    return k + 1;
}

// ---- SS3: ESC O [modifier digits] final

size_t parseSs3(std::string_view s, TermEvent* ev) {
    size_t k = 2;
    int bits = 0;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
        if (bits < 1000000) bits = bits * 10 + (s[k] - '0');  // line noise must not overflow
        k++;
    }
    if (k >= s.size()) return s.size() > kMaxSequence ? s.size() : 0;
    char final = s[k];
    int key = letterKey(final);
    if (final == 'M') key = TK_ENTER;
    else if (final >= 'j' && final <= 'y') key = "*+,-./0123456789"[final - 'j'];
    else if (final == 'X') key = '=';
    CsiParams p;
    p.count = 2;
    p.field[1][0] = bits;
    ev->key = key;
    modifiers(p, 1, ev);
    if (!key) ev->type = 0;
    return k + 1;
}

// ---- OSC, APC, DCS answers: up to BEL or ESC backslash

size_t parseString(std::string_view s, TermEvent* ev) {
    for (size_t k = 2; k < s.size(); k++) {
        bool bel = s[k] == 0x07;
        bool st = s[k] == ESC && k + 1 < s.size() && s[k + 1] == '\\';
        if (s[k] == ESC && k + 1 == s.size()) return 0;
        if (!bel && !st) continue;
        std::string_view body = s.substr(2, k - 2);
        if (s[1] == ']' && body.compare(0, 2, "4;") == 0) {
            ev->type = TE_REPLY_PALETTE;
            ev->a = std::atoi(std::string(body.substr(2)).c_str());
        } else if (s[1] == '_' && !body.empty() && body[0] == 'G') {
            ev->type = TE_REPLY_GRAPHICS;
            ev->a = body.find(";OK") != std::string_view::npos;
        }
        return k + (st ? 2 : 1);
    }
    return s.size() > kMaxString ? s.size() : 0;
}

// ---- key strings of the terminal's description

// Returns the length of the longest string that the input starts with, or
// -1 when the input is still a prefix of a longer string.
long matchStrings(const TermDecoder* d, std::string_view s, int flush, const TermKeyString** found) {
    size_t best = 0;
    bool waiting = false;
    for (const TermKeyString& ks : d->strings) {
        if (s.compare(0, ks.seq.size(), ks.seq) == 0) {
            if (ks.seq.size() > best) best = ks.seq.size(), *found = &ks;
        } else if (isPrefix(s, 0, ks.seq.data(), ks.seq.size())) {
            waiting = true;
        }
    }
    if (waiting && !flush) return -1;
    return long(best);
}

size_t parseEscape(TermDecoder* d, std::string_view s, TermEvent* ev, int flush) {
    const TermKeyString* ks = nullptr;
    long m = matchStrings(d, s, flush, &ks);
    if (m < 0) return 0;
    if (m > 0) {
        setKey(ev, TE_PRESS, ks->key, ks->mods);
        return size_t(m);
    }
    if (s.size() == 1) {
        if (!flush) return 0;
        setKey(ev, TE_PRESS, TK_ESCAPE, 0);
        return 1;
    }
    size_t used = 0;
    switch (s[1]) {
        case '[': used = parseCsi(d, s, ev); break;
        case 'O': used = s.size() == 2 && flush ? 0 : parseSs3(s, ev); break;
        case ']': case '_': case 'P': case '^': case 'X': used = parseString(s, ev); break;
        case ESC:
            setKey(ev, TE_PRESS, TK_ESCAPE, 0);  // Escape pressed twice
            return 1;
        default: {  // ESC and a key: that key with Alt (Meta sends ESC first)
            int key, mods;
            used = parseChar(d, s, 1, &key, &mods, flush);
            if (!used) return 0;
            if (key) setKey(ev, TE_PRESS, key, mods | TM_ALT);
            return used + 1;
        }
    }
    if (used) return used;
    if (!flush) return 0;
    if (s[1] == 'O' && s.size() == 2) {
        setKey(ev, TE_PRESS, 'O', TM_ALT);
        return 2;
    }
    // A start that never finished: the Escape key, then whatever followed.
    *ev = {};
    setKey(ev, TE_PRESS, TK_ESCAPE, 0);
    return 1;
}

// ---- bracketed paste

size_t parsePaste(TermDecoder* d, std::string_view s, TermEvent* ev, int flush) {
    size_t endLen = sizeof esc::kPasteEnd - 1;
    if (s.compare(0, endLen, esc::kPasteEnd) == 0) {
        d->inPaste = 0;
        return endLen;
    }
    if (!flush && isPrefix(s, 0, esc::kPasteEnd, endLen)) return 0;  // the end marker may be coming
    int key, mods;
    size_t used = parseChar(d, s, 0, &key, &mods, flush);
    if (!used) return 0;
    bool cr = s[0] == '\r', lf = s[0] == '\n';
    if (lf && d->afterPasteCr) key = 0;  // CR LF is one line end
    else if (lf) key = TK_ENTER, mods = 0;
    d->afterPasteCr = cr;
    // Control bytes in pasted text are not keys: an ESC starts no sequence,
    // and a 03h is no Ctrl-C (nor 1Ah a Ctrl-Z).
    if (mods & TM_CTRL && key != TK_ENTER) key = 0;
    if (key == TK_ESCAPE || key == TK_BACKSPACE) key = 0;
    if (key) setKey(ev, TE_PASTE, key, mods);
    d->pasteBytes += used;
    return used;
}

}  // namespace

void termDecoderFeed(TermDecoder* d, const char* bytes, size_t n) {
    // What was decoded goes before more is appended, so that a long paste
    // costs its length and not its length squared.
    d->pending.erase(0, d->used);
    d->used = 0;
    d->pending.append(bytes, n);
}

void termDecoderEndPaste(TermDecoder* d) {
    d->inPaste = 0;
    d->pasteBytes = 0;
}

int termDecoderNext(TermDecoder* d, TermEvent* ev, int flush) {
    while (d->used < d->pending.size()) {
        TermEvent e = {};
        std::string_view s = std::string_view(d->pending).substr(d->used);
        if (d->inPaste && d->pasteBytes >= TERM_PASTE_MAX_BYTES) termDecoderEndPaste(d);
        size_t used;
        if (d->inPaste) {
            used = parsePaste(d, s, &e, flush);
        } else if (s[0] == ESC) {
            used = parseEscape(d, s, &e, flush);
        } else {
            int key, mods;
            used = parseChar(d, s, 0, &key, &mods, flush);
            if (used && key) setKey(&e, TE_PRESS, key, mods);
        }
        if (!used) return 0;
        d->used += used;
        if (e.type) {
            *ev = e;
            return 1;
        }
    }
    return 0;
}

int termDecoderWaiting(const TermDecoder* d) { return d->used < d->pending.size(); }
