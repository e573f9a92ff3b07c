// The picture gallery: a menu whose entries show pictures full-screen in the
// 256-colour mode. The document pool is released while it runs, so that the
// picture decoder has the heap.
#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "list/list.h"
#include "pc/machine.h"
#include "readfile/catalogue.h"
#include "readfile/menu.h"
#include "readfile/readfile.h"
#include "uncrunch/uncrunch.h"
#include "vgl/vgl.h"

namespace {

enum { LABEL_COUNT = 11, BACK_ENTRY = 10 };
enum { MENU_COL = 20, MENU_ROW = 10 };

// Decodes the picture of a gallery entry into the screen and its colours
// into Palette. A missing or broken file leaves both as they were.
void decodePicture(const MenuView& menu, int16_t entry) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%d%s", PictureStem, PictureNumbers[entry], PictureExt);
    vglGif(name, pcVgaMem, Palette, nullptr, nullptr);
    pcViewPicture(name, menu.labels[entry]);
}

// The picture path of an Enter: the picture (none for entry 0 or Back) is
// drawn under a black palette, faded in, held until a key (Back does not
// wait), faded out, and the gallery comes back in text mode.
int showEntry(const MenuView& menu, int16_t entry) {
    const int ok = entry != BACK_ENTRY;
    vglInit();
    vglBlack();
    if (PictureNumbers[entry]) decodePicture(menu, entry);
    vglFadeIn(Palette);
    if (ok) conReadKey();
    vglFadeOut(Palette);
    vglTerm();  // the mode set clears the screen
    DisplayAnsi();
    Draw_title(menu.labels, menu.count);
    return ok;
}

}  // namespace

int Images() {
    const char* labels[LABEL_COUNT];
    std::copy(ImagesLabels, ImagesLabels + LABEL_COUNT, labels);
    conClear();
    DisplayAnsi();
    Free_file();
    Menu_loop({labels, LABEL_COUNT, MENU_COL, MENU_ROW}, showEntry);
    load_filebuf();
    return 0;
}
