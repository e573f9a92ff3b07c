// The three document menus: Tales and Records from the main menu, and
// Dossier from Records. Each runs the shared menu loop over its own labels;
// most entries open a document, and the last one is Back.
#include <algorithm>
#include <iterator>

#include "console/console.h"
#include "list/list.h"
#include "readfile/catalogue.h"
#include "readfile/menu.h"
#include "readfile/readfile.h"
#include "uncrunch/uncrunch.h"

namespace {

struct DocumentMenu {
    const char* const* labels;
    const char* const* files;  // the document of each entry, or null
    int16_t count;             // entries, the blank entry 0 included; Back is the last
    int col, row;              // where entry 0 is drawn
};

const DocumentMenu tales = {TalesLabels, TalesFiles, int16_t(std::size(TalesLabels)), 20, 10};
const DocumentMenu records = {RecordsLabels, RecordsFiles, int16_t(std::size(RecordsLabels)), 20, 10};
const DocumentMenu dossier = {DossierLabels, DossierFiles, int16_t(std::size(DossierLabels)), 2, 9};

constexpr int kMostEntries = 13;
static_assert(std::size(TalesLabels) <= kMostEntries && std::size(RecordsLabels) <= kMostEntries &&
              std::size(DossierLabels) <= kMostEntries);

enum { DOSSIER_ENTRY = 1 };  // in Records

// Opens the entry's document, if it has one, and repaints the menu; ends
// the menu on its Back entry.
int enterDocument(const MenuView& menu, const char* const* files, int16_t entry) {
    if (files[entry]) list(files[entry], filebuf);
    Repaint_menu(menu);
    return entry != menu.count - 1;
}

int talesEnter(const MenuView& menu, int16_t entry) { return enterDocument(menu, tales.files, entry); }

int recordsEnter(const MenuView& menu, int16_t entry) {
    if (entry == DOSSIER_ENTRY) Dossier();
    return enterDocument(menu, records.files, entry);
}

int dossierEnter(const MenuView& menu, int16_t entry) { return enterDocument(menu, dossier.files, entry); }

// The menu runs on a copy of its labels, as each menu keeps its own.
int runMenu(const DocumentMenu& menu, MenuEnter enter) {
    const char* labels[kMostEntries];
    std::copy(menu.labels, menu.labels + menu.count, labels);
    conClear();
    DisplayAnsi();
    Menu_loop({labels, menu.count, menu.col, menu.row}, enter);
    return 0;
}

}  // namespace

int Tales() { return runMenu(tales, talesEnter); }
int Records() { return runMenu(records, recordsEnter); }
int Dossier() { return runMenu(dossier, dossierEnter); }
