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
    for (int k = 0; k < 13; k++) {
        conGotoXY(10, 7 + k);
        conPuts(IntroLines[k]);
    }
    conCursor(CON_CURSOR_HIDDEN);
    conReadKey();
    conCursor(CON_CURSOR_NORMAL);
    return 0;
}

int main(int, char**) {
    const char* commands[11];
    std::copy(MainLabels, MainLabels + 11, commands);

    // The splash picture is decoded under a black palette and only shows
    // during the fade. A missing or broken picture leaves a black screen.
    vglInit();
    vglBlack();
    vglGif(SplashFile, pcVgaMem, Palette, nullptr, nullptr);
    vglFadeIn(Palette);
    pcViewAnyKey();  // a tap goes on, as a key does, here and at the intro page
    conReadKey();  // one character: an extended key's scan code ends the intro page's wait
    vglFadeOut(Palette);

    Intro_Page();
    conClear();
    DisplayAnsi();
    load_filebuf();
    Getcommands(commands, 11);

    // Still in text mode: the menu screen takes the colours of the last
    // picture's palette and darkens to black.
    vglFadeOut(Palette);
    vglTerm();
    return 0;
}
