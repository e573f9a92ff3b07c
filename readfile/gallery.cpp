// SPDX-License-Identifier: MIT
// The picture gallery: a menu whose entries show pictures full-screen in the
// 256-colour mode. The document pool is released while it runs, so that the
// picture decoder has the heap.
#include <algorithm>

#include "console/console.h"
#include "list/list.h"
#include "pc/machine.h"
#include "readfile/catalogue.h"
#include "readfile/menu.h"
#include "readfile/readfile.h"
#include "uncrunch/uncrunch.h"
#include "vgl/vgl.h"

namespace {

// The picture path of an Enter: the picture (none for entry 0 or Back) is
// drawn under a black palette, faded in, held until a key (Back does not
// wait), faded out, and the gallery comes back in text mode. A missing or
// broken picture leaves the screen and Palette as they were.
int showEntry(const MenuView& menu, int16_t entry) {
    const auto& entries = Current_catalogue().menus[size_t(menu.menu)].entries;
    const ManifestEntry* e = entry > 0 && size_t(entry) <= entries.size() ? &entries[size_t(entry - 1)] : nullptr;
    const int ok = !e || e->kind != ENTRY_BACK;
    vglInit();
    vglBlack();
    if (e && e->kind == ENTRY_PICTURE) {
        vglGif(e->file.c_str(), pcVgaMem, Palette, nullptr, nullptr);
        pcViewPicture(e->file.c_str(), menu.labels[entry]);
    }
    vglFadeIn(Palette);
    if (ok) conReadKey();
    vglFadeOut(Palette);
    vglTerm();  // the mode set clears the screen
    DisplayAnsi();
    Draw_labels(menu.labels, menu.count, menu.col, menu.row);
    return ok;
}

}  // namespace

int Images(int16_t gallery) {
    const ManifestMenu& m = Current_catalogue().menus[size_t(gallery)];
    const char* labels[MANIFEST_MOST_ENTRIES + 1];
    const int16_t count = int16_t(std::min(m.labels.size(), std::size(labels)));
    std::copy(m.labels.begin(), m.labels.begin() + count, labels);
    conClear();
    DisplayAnsi();
    Free_file();
    Menu_loop({labels, count, m.col, m.row, gallery}, showEntry);
    load_filebuf();
    return 0;
}
