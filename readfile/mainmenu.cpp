// The main menu: documents, the tales and records menus, the gallery and
// the way out.
#include "list/list.h"
#include "readfile/catalogue.h"
#include "readfile/menu.h"
#include "readfile/readfile.h"

namespace {

enum { MENU_COL = 20, MENU_ROW = 10 };
enum { TALES_ENTRY = 2, IMAGES_ENTRY = 4, RECORDS_ENTRY = 8, QUIT_ENTRY = 10 };

int mainEnter(const MenuView& menu, int16_t entry) {
    switch (entry) {
        case TALES_ENTRY: Tales(); break;
        case IMAGES_ENTRY: Images(); break;
        case RECORDS_ENTRY: Records(); break;
        default:
            if (MainFiles[entry]) list(MainFiles[entry], filebuf);
            break;
    }
    Repaint_menu(menu);
    return entry != QUIT_ENTRY;
}

}  // namespace

int Getcommands(const char** commands, int16_t titlelength) {
    return Menu_loop({commands, titlelength, MENU_COL, MENU_ROW}, mainEnter);
}
