// SPDX-License-Identifier: MIT
#include "pc/terminal/sgr.h"

#include "pc/terminal/colour.h"
#include "pc/terminal/escapes.h"

namespace {

int channel(uint32_t rgb, int shift) { return int(rgb >> shift & 0xFF); }

}  // namespace

void termColourParam(int colours, uint32_t c, bool fg, std::string& out) {
    if (!out.empty()) out += ';';
    if (c & TERM_DEFAULT) {
        out += fg ? esc::kSgrDefaultFg : esc::kSgrDefaultBg;
        return;
    }
    int index;
    if (c & TERM_INDEXED) {
        index = int(c & 0xFF);
    } else if (colours == TERM_COLOURS_RGB) {
        out += fg ? "38;2;" : "48;2;";
        out += std::to_string(channel(c, 16)) + ';' + std::to_string(channel(c, 8)) + ';' +
               std::to_string(channel(c, 0));
        return;
    } else {
        index = colours == TERM_COLOURS_256 ? termNearest256(c) : termNearest16(c);
    }
    if (index < 8) {  // 30-37, 40-47
        out += fg ? '3' : '4';
        out += char('0' + index);
    } else if (index < 16) {  // the bright ones: 90-97, 100-107
        out += fg ? "9" : "10";
        out += char('0' + index - 8);
    } else {
        out += fg ? "38;5;" : "48;5;";
        out += std::to_string(index);
    }
}

bool termInPenColours(const TermPen* pen, const TermCell& c) {
    if (!pen->sgrKnown || c.bg != pen->sgrBg) return false;
    return termIsBlank(c) || (c.fg == pen->sgrFg && c.blink == pen->sgrBlink);
}

void termSetColours(const TermCaps& caps, TermPen* pen, const TermCell& c, std::string& out) {
    if (termInPenColours(pen, c)) return;
    std::string p;
    if (!pen->sgrKnown) {
        p = esc::kSgrReset;
        pen->sgrKnown = 1;
        pen->sgrFg = pen->sgrBg = TERM_DEFAULT;
        pen->sgrBlink = 0;
    }
    bool blank = termIsBlank(c);
    if (!blank && c.fg != pen->sgrFg) termColourParam(caps.colours, c.fg, true, p), pen->sgrFg = c.fg;
    if (c.bg != pen->sgrBg) termColourParam(caps.colours, c.bg, false, p), pen->sgrBg = c.bg;
    if (!blank && c.blink != pen->sgrBlink) {
        p += p.empty() ? "" : ";";
        p += c.blink ? esc::kSgrBlink : esc::kSgrNoBlink;
        pen->sgrBlink = c.blink;
    }
    if (!p.empty()) out += esc::sgr(p);
}
