// SPDX-License-Identifier: MIT
// The program's life: the splash picture, the intro page, the main menu and
// the fade to black at the end.
#include "pc/program.h"

#include <algorithm>

#include "console/console.h"
#include "list/list.h"
#include "pc/machine.h"
#include "readfile/catalogue.h"
#include "readfile/readfile.h"
#include "uncrunch/uncrunch.h"
#include "vgl/vgl.h"

int8_t Palette[768];

// The quotation, white on the current background, until a key is read.
int Intro_Page() {
    vglTerm();  // the mode set is what clears the screen
    conTextColor(15);
    const auto& lines = Intro_lines();
    for (size_t k = 0; k < lines.size(); k++) {
        conGotoXY(10, 7 + int(k));
        conPuts(lines[k].c_str());
    }
    conCursor(CON_CURSOR_HIDDEN);
    conReadKey();
    conCursor(CON_CURSOR_NORMAL);
    return 0;
}

// Before the front end shows anything: a package that cannot start is
// refused with its messages on a clean terminal.
int pcProgramPrepare() { return Load_catalogue(); }

int main(int, char**) {
    if (int status = Load_catalogue()) pcExit(status);
    const Manifest& catalogue = Current_catalogue();
    const char* commands[MANIFEST_MOST_ENTRIES + 1];
    const auto& labels = catalogue.menus[0].labels;
    const int16_t count = int16_t(std::min(labels.size(), std::size(commands)));
    std::copy(labels.begin(), labels.begin() + count, commands);

    // The splash picture is decoded under a black palette and only shows
    // during the fade. A missing or broken picture leaves a black screen.
    // A package without one starts at its intro page, or at its menu.
    pcViewAnyKey();  // a tap goes on, as a key does, here and at the intro page
    if (!catalogue.splash.text.empty()) {
        vglInit();
        vglBlack();
        vglGif(catalogue.splash.text.c_str(), pcVgaMem, Palette, nullptr, nullptr);
        vglFadeIn(Palette);
        pcViewAnyKey();  // a tap goes on, as a key does, here and at the intro page
        conReadKey();  // one character: an extended key's scan code ends the intro page's wait
        vglFadeOut(Palette);
    }

    if (!catalogue.intro.text.empty()) {
        pcViewAnyKey();
        Intro_Page();
    }
    conClear();
    DisplayAnsi();
    load_filebuf();
    Getcommands(commands, count);

    // Still in text mode: the menu screen takes the colours of the last
    // picture's palette and darkens to black.
    vglFadeOut(Palette);
    vglTerm();
    return 0;
}
