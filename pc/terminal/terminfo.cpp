// SPDX-License-Identifier: MIT
// The terminfo look-ups, kept in one file: <term.h> defines many short
// macro names that must not leak into other code.
#include "pc/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/terminal/screen.h"

namespace {

char* stringCap(const char* name) {
    char* s = tigetstr(name);
    return s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

void addKey(TermInfo* info, const char* cap, int key, int mods) {
    const char* s = stringCap(cap);
    if (s && s[0] == 0x1B && s[1]) info->keys.push_back({s, key, mods});
}

// The standard key capabilities and the extended ones for modified keys
// (kUP5 is Ctrl+Up: 3 Alt, 5 Ctrl, 2 Shift).
void loadKeys(TermInfo* info) {
    struct Named {
        const char* plain;
        const char* extended;
        int key;
    } named[] = {
        {"kcuu1", "kUP", TK_UP},    {"kcud1", "kDN", TK_DOWN},   {"kcub1", "kLFT", TK_LEFT},
        {"kcuf1", "kRIT", TK_RIGHT}, {"khome", "kHOM", TK_HOME}, {"kend", "kEND", TK_END},
        {"kpp", "kPRV", TK_PGUP},   {"knp", "kNXT", TK_PGDN},    {"kich1", "kIC", TK_INSERT},
        {"kdch1", "kDC", TK_DELETE},
    };
    for (const Named& n : named) {
        addKey(info, n.plain, n.key, 0);
        for (int m : {2, 3, 5}) {
            char cap[8];
            std::snprintf(cap, sizeof cap, "%s%d", n.extended, m);
            addKey(info, cap, n.key, m == 2 ? TM_SHIFT : m == 3 ? TM_ALT : TM_CTRL);
        }
    }
    for (int k = 1; k <= 12; k++) {
        char cap[8];
        std::snprintf(cap, sizeof cap, "kf%d", k);
        addKey(info, cap, TK_F1 + k - 1, 0);
    }
    addKey(info, "kcbt", TK_TAB, TM_SHIFT);
}

}  // namespace

void termInfoLoad(TermInfo* info, int fd) {
    int err = 0;
    if (setupterm(nullptr, fd, &err) != OK) return;
    info->addressable = stringCap("cup") != nullptr;
    int colours = tigetnum("colors");
    const char* colorterm = std::getenv("COLORTERM");
    bool direct = (colorterm && (!std::strcmp(colorterm, "truecolor") || !std::strcmp(colorterm, "24bit"))) ||
                  tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
    TermCaps& caps = info->caps;
    caps.colours = direct ? TERM_COLOURS_RGB : colours >= 256 ? TERM_COLOURS_256 : TERM_COLOURS_16;
    caps.bce = tigetflag("bce") > 0;
    caps.cursorShape = stringCap("Ss") != nullptr;
    caps.scrollCommands = stringCap("indn") && stringCap("rin");
    caps.insertLines = stringCap("il") && stringCap("dl");
    caps.pendingWrap = tigetflag("am") > 0 && tigetflag("xenl") > 0;
    caps.axisMoves = stringCap("hpa") && stringCap("vpa");
    loadKeys(info);
    del_curterm(cur_term);
}
