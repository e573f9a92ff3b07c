// SPDX-License-Identifier: MIT
// The document menus below the main menu. Each runs the shared menu loop
// over its catalogue menu's labels; an entry opens a document, another menu
// or a gallery, and the last one is Back.
#include <algorithm>

#include "console/console.h"
#include "list/list.h"
#include "readfile/catalogue.h"
#include "readfile/menu.h"
#include "readfile/readfile.h"
#include "uncrunch/uncrunch.h"

int Enter_entry(const MenuView& menu, int16_t entry) {
    const auto& entries = Current_catalogue().menus[size_t(menu.menu)].entries;
    int kind = -1;  // entry 0, the blank: a repaint only
    if (entry > 0 && size_t(entry) <= entries.size()) {
        const ManifestEntry& e = entries[size_t(entry - 1)];
        kind = e.kind;
        if (kind == ENTRY_DOC) list(e.file.c_str(), filebuf);
        if (kind == ENTRY_MENU) Show_menu(int16_t(e.menu));
        if (kind == ENTRY_GALLERY) Images(int16_t(e.menu));
    }
    Repaint_menu(menu);
    return kind != ENTRY_BACK && kind != ENTRY_QUIT;
}

// The menu runs on a copy of its labels, as each menu keeps its own.
int Show_menu(int16_t menu) {
    const ManifestMenu& m = Current_catalogue().menus[size_t(menu)];
    const char* labels[MANIFEST_MOST_ENTRIES + 1];
    const int16_t count = int16_t(std::min(m.labels.size(), std::size(labels)));
    std::copy(m.labels.begin(), m.labels.begin() + count, labels);
    conClear();
    DisplayAnsi();
    Menu_loop({labels, count, m.col, m.row, menu}, Enter_entry);
    return 0;
}
