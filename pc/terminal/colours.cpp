#include "pc/terminal/colours.h"

#include <algorithm>
#include <cstdlib>

#include "pc/terminal/escapes.h"

namespace {

int channel(uint32_t rgb, int shift) { return int(rgb >> shift & 0xFF); }

int distance(uint32_t a, uint32_t b) {
    int dr = channel(a, 16) - channel(b, 16), dg = channel(a, 8) - channel(b, 8), db = channel(a, 0) - channel(b, 0);
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;  // green counts most, blue least
}

}  // namespace

int termNearest256(uint32_t rgb) {
    static const int levels[6] = {0, 95, 135, 175, 215, 255};
    auto level = [](int v) {
        int best = 0;
        for (int k = 1; k < 6; k++) {
            if (std::abs(levels[k] - v) < std::abs(levels[best] - v)) best = k;
        }
        return best;
    };
    int r = level(channel(rgb, 16)), g = level(channel(rgb, 8)), b = level(channel(rgb, 0));
    int cube = 16 + 36 * r + 6 * g + b;
    uint32_t cubeRgb = uint32_t(levels[r] << 16 | levels[g] << 8 | levels[b]);
    int grey = (channel(rgb, 16) + channel(rgb, 8) + channel(rgb, 0)) / 3;
    int step = std::clamp((grey - 3) / 10, 0, 23);
    uint32_t greyRgb = uint32_t(8 + 10 * step) * 0x010101u;
    return distance(rgb, greyRgb) < distance(rgb, cubeRgb) ? 232 + step : cube;
}

int termNearest16(uint32_t rgb) {
    static const uint32_t ansi[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                      0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                      0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
    int best = 0;
    for (int k = 1; k < 16; k++) {
        if (distance(rgb, ansi[k]) < distance(rgb, ansi[best])) best = k;
    }
    return best;
}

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
