// SPDX-License-Identifier: MIT
// The package manifest, package.ini: the title lines, the splash picture,
// the intro page and the menus, with the file each entry opens.
//
// The format, one `key = value` a line:
//
//   [package]                 title, subtitle, credit, splash, intro
//   [menu NAME]               doc, menu, gallery, quit (main only), back, column
//   [gallery NAME]            picture, back, column
//
// Entries are `KIND = LABEL | FILE` (doc, picture), `KIND = LABEL | SECTION`
// (menu, gallery) or `KIND = LABEL` (back, quit); a label is the text before
// the last " | ", as written. Whole lines starting with ';' or '#' are
// comments, and so is the rest of a line from a ';' that follows a blank or
// a tab (`title = Fractals   ; row 4`). Blank lines are ignored; lines may
// end in CR LF. The text is UTF-8; labels and the title lines are kept in
// code page 437. File names are kept as written: the reader opens them as
// DOS would, and readfile-pack takes long ones.
//
// One reader serves the program, readfile-check and readfile-pack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ManifestKind { ENTRY_DOC, ENTRY_MENU, ENTRY_GALLERY, ENTRY_PICTURE, ENTRY_BACK, ENTRY_QUIT };

struct ManifestEntry {
    int kind;           // ManifestKind
    std::string label;  // code page 437, as drawn
    std::string file;   // doc, picture: the file name as written; else empty
    std::string target; // menu, gallery: the section's NAME; else empty
    int menu;           // menu, gallery: the index of that section in Manifest::menus; else -1
    int line;           // where it is written
};

// A menu or a gallery. `labels` is the menu engine's label array: entry 0 a
// one-blank string, then one label per entry (pointing into `entries`).
struct ManifestMenu {
    std::string name;
    int gallery;  // nonzero for a [gallery NAME]
    int col, row; // where entry 0 is drawn (1-based); entry k is at row + k
    std::vector<ManifestEntry> entries;
    std::vector<const char*> labels;
    int line;     // the section header's line
};

// A value of [package], with the line it was read from (0 when absent).
struct ManifestValue {
    std::string text;  // title lines: code page 437; file names: as written
    int line;
};

// Move a Manifest rather than copy it: the label arrays point into its entries.
struct Manifest {
    ManifestValue title, subtitle, credit;  // title screen rows 4, 5 and 23
    ManifestValue splash;                   // faded in at start; empty: none
    ManifestValue intro;                    // the intro page's file; empty: none
    std::vector<ManifestMenu> menus;        // menus[0] is [menu main]
};

struct ManifestError {
    int line;
    std::string text;  // what is wrong, without the file and line
};

// The limits a manifest must keep, from the text screen's layout.
constexpr int MANIFEST_MOST_ENTRIES = 13;     // rows 10 to 22, below entry 0 on row 9
constexpr int MANIFEST_LAST_COLUMN = 79;      // where a label must end
constexpr int MANIFEST_TITLE_WIDTH = 80;      // title and subtitle, centred on rows 4 and 5
constexpr int MANIFEST_CREDIT_WIDTH = 31;     // right of the help bar's ESC=QUIT on row 23
constexpr int MANIFEST_INTRO_LINES = 13;      // rows 7 to 19
constexpr int MANIFEST_INTRO_WIDTH = 70;      // from column 10 to 79
constexpr int MANIFEST_MOST_DEPTH = 10;       // menus open within menus at most this deep, main included
constexpr size_t MANIFEST_MOST_BYTES = 256 * 1024;  // a manifest is a few kilobytes

// Parses `size` bytes of a manifest into `out`: every section, entry and
// value, menus placed and their label arrays made. Appends one error per
// fault to `errors` (in line order) and goes on past it. Returns the number
// of errors; `out` is whole only when that is 0.
int parseManifest(const char* bytes, size_t size, Manifest& out, std::vector<ManifestError>& errors);
