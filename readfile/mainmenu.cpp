// SPDX-License-Identifier: MIT
// The main menu: the catalogue's first menu, which the quit entry ends.
#include "readfile/catalogue.h"
#include "readfile/menu.h"
#include "readfile/readfile.h"

int Getcommands(const char** commands, int16_t titlelength) {
    const ManifestMenu& main = Current_catalogue().menus[0];
    return Menu_loop({commands, titlelength, main.col, main.row, 0}, Enter_entry);
}
