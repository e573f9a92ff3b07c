// SPDX-License-Identifier: MIT
// What the readfile executables say about themselves on their command line
// (pc/entry/commandline.h). Not part of the program, which takes no options.
#include "pc/entry/commandline.h"

const PcAbout pcAbout = {
    "readfile",
    "A menu-driven reader of a package of documents and pictures.",
    "PACKAGE_DIR",
    "package.ini splash.gif",
    "package",
    "Keys:\n"
    "  Up, Down              in a menu: move the highlight; in a document: one line\n"
    "  Space                 in a menu: as Down; in a document: one page down\n"
    "  Enter                 in a menu: open the entry; in a document: one line down\n"
    "  PgUp, PgDn            in a document: one page\n"
    "  Ctrl+Home, Ctrl+PgUp  in a document: the first page\n"
    "  Ctrl+End, Ctrl+PgDn   in a document: the last page\n"
    "  Escape                back to the menu before; in the main menu, quit\n"
    "  Ctrl+F                in a menu: find words in every document; in a\n"
    "                        document: find words in it\n"
    "  F3                    in a document: the next match\n"
    "  any key               at the splash picture, the quotation and a picture\n"
    "  Alt+Enter             in the window: full screen and back\n"
    "  Ctrl+C                end at once\n\n"
    "See readfile(1) for the front ends, the environment and the exit statuses.\n",
};
