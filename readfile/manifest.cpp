// SPDX-License-Identifier: MIT
// The package manifest's reader: lines into sections, values and entries,
// then the checks that need the whole file (sections named, back and quit
// entries, placement).
#include "readfile/manifest.h"

#include <algorithm>
#include <string_view>

#include "pc/cp437.h"

namespace {

// Where the bundled menus stand: column 20 from row 10, or column 2 for a
// menu whose labels would not fit there, and one row higher for one that
// would not end by row 21.
constexpr int kMenuColumn = 20, kWideMenuColumn = 2;
constexpr int kMenuRow = 10, kLongMenuRow = 9, kMenuLastRow = 21;

struct Reader {
    Manifest& out;
    std::vector<ManifestError>& errors;
    ManifestMenu* menu = nullptr;  // the section being read, when a menu or gallery
    bool inPackage = false;
    bool inUnknown = false;        // after a bad section header: its lines are not checked
    std::vector<int> columns;      // the column given for each menu, or 0
    std::vector<int> faulty;       // each menu: nonzero when one of its lines was at fault
};

void fail(Reader& r, int line, std::string text) { r.errors.push_back({line, std::move(text)}); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The value without its remark: from a ';' that follows a blank or a tab.
std::string_view dropRemark(std::string_view s) {
    for (size_t k = 1; k < s.size(); k++) {
        if (s[k] == ';' && (s[k - 1] == ' ' || s[k - 1] == '\t')) return s.substr(0, k);
    }
    return s;
}

// UTF-8 to code page 437. Returns false, with `what` saying why, when a
// character has no code page 437 glyph or the bytes are not UTF-8.
bool toCp437(std::string_view s, std::string& out, std::string& what) {
    out.clear();
    for (size_t k = 0; k < s.size();) {
        char32_t u = 0;
        const int len = pcUtf8Decode(s.data() + k, s.size() - k, &u);
        if (len <= 0) {
            what = "bytes that are not UTF-8";
            return false;
        }
        // Printable ASCII is itself in code page 437: most of a manifest
        // needs no search of the table.
        const int byte = u >= 0x20 && u < 0x7F ? int(u) : pcCp437Char(u);
        if (byte < 0) {
            char shown[5] = {};
            pcUtf8Encode(u, shown);
            what = "a character outside code page 437: '" + std::string(shown) + "'";
            if (u < 0x20 || u == 0x7F) what = "a control character";
            return false;
        }
        out.push_back(char(byte));
        k += size_t(len);
    }
    return true;
}

// A file name stays inside the package folder: no folder part.
bool plainFileName(std::string_view name) {
    if (name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || (unsigned char)c < 0x20) return false;
    }
    return true;
}

ManifestMenu* findMenu(Manifest& m, std::string_view name) {
    for (auto& menu : m.menus) {
        if (menu.name == name) return &menu;
    }
    return nullptr;
}

void readSection(Reader& r, std::string_view header, int line) {
    r.menu = nullptr;
    r.inPackage = false;
    r.inUnknown = true;
    std::string_view inside = trim(header.substr(1, header.size() - 2));
    const size_t blank = inside.find_first_of(" \t");
    std::string_view kind = inside.substr(0, blank);
    std::string_view name = blank == std::string_view::npos ? std::string_view() : trim(inside.substr(blank));
    if (kind == "package" && name.empty()) {
        r.inPackage = true;
        r.inUnknown = false;
        return;
    }
    if ((kind != "menu" && kind != "gallery") || name.empty() || name.find_first_of(" \t") != name.npos) {
        fail(r, line, "unknown section '" + std::string(header) + "' (sections are [package], [menu NAME], [gallery NAME])");
        return;
    }
    if (findMenu(r.out, name)) {
        fail(r, line, "a second section named '" + std::string(name) + "'");
        return;
    }
    r.out.menus.push_back({std::string(name), kind == "gallery", 0, 0, {}, {}, line});
    r.columns.push_back(0);
    r.faulty.push_back(0);
    r.menu = &r.out.menus.back();
    r.inUnknown = false;
}

void readPackageValue(Reader& r, std::string_view key, std::string_view value, int line) {
    struct Key {
        const char* name;
        ManifestValue Manifest::*value;
        int width;  // title lines: their most characters; file names: 0
    };
    static const Key keys[] = {
        {"title", &Manifest::title, MANIFEST_TITLE_WIDTH},
        {"subtitle", &Manifest::subtitle, MANIFEST_TITLE_WIDTH},
        {"credit", &Manifest::credit, MANIFEST_CREDIT_WIDTH},
        {"splash", &Manifest::splash, 0},
        {"intro", &Manifest::intro, 0},
    };
    for (const Key& k : keys) {
        if (key != k.name) continue;
        ManifestValue& v = r.out.*k.value;
        if (v.line) return fail(r, line, "'" + std::string(key) + "' is given twice (first on line " + std::to_string(v.line) + ")");
        v.line = line;
        std::string what;
        if (!k.width) {
            if (!plainFileName(value)) return fail(r, line, "'" + std::string(value) + "' is not a file name in the package folder");
            v.text = value;
        } else if (!toCp437(value, v.text, what)) {
            fail(r, line, "the " + std::string(key) + " holds " + what);
        } else if (int(v.text.size()) > k.width) {
            fail(r, line, "the " + std::string(key) + " is " + std::to_string(v.text.size()) + " characters long; it may have " +
                              std::to_string(k.width));
        }
        return;
    }
    fail(r, line, "unknown key '" + std::string(key) + "' in [package] (keys: title, subtitle, credit, splash, intro)");
}

void readColumn(Reader& r, std::string_view value, int line) {
    int column = 0;
    for (char c : value) {
        if (c < '0' || c > '9' || column > MANIFEST_LAST_COLUMN) {
            column = -1;
            break;
        }
        column = column * 10 + (c - '0');
    }
    if (column < 1 || column > MANIFEST_LAST_COLUMN) {
        return fail(r, line, "column must be a number from 1 to " + std::to_string(MANIFEST_LAST_COLUMN));
    }
    if (r.columns.back()) return fail(r, line, "'column' is given twice");
    r.columns.back() = column;
}

int entryKind(std::string_view key, bool gallery) {
    static const char* const names[] = {"doc", "menu", "gallery", "picture", "back", "quit"};
    for (int k = 0; k <= ENTRY_QUIT; k++) {
        if (key != names[k]) continue;
        const bool galleryKind = k == ENTRY_PICTURE || k == ENTRY_BACK;
        const bool menuKind = k != ENTRY_PICTURE;
        return (gallery ? galleryKind : menuKind) ? k : -1;
    }
    return -1;
}

void readEntry(Reader& r, std::string_view key, std::string_view value, int line) {
    ManifestMenu& menu = *r.menu;
    if (key == "column") return readColumn(r, value, line);
    const int kind = entryKind(key, menu.gallery);
    if (kind < 0) {
        const char* keys = menu.gallery ? "picture, back, column" : "doc, menu, gallery, back, quit, column";
        return fail(r, line, "unknown key '" + std::string(key) + "' in [" + (menu.gallery ? "gallery " : "menu ") + menu.name +
                                 "] (keys: " + keys + ")");
    }
    const bool named = kind != ENTRY_BACK && kind != ENTRY_QUIT;
    const size_t bar = value.rfind(" | ");
    std::string_view label = named && bar != value.npos ? value.substr(0, bar) : value;
    std::string_view name = named && bar != value.npos ? trim(value.substr(bar + 3)) : std::string_view();
    if (named && (bar == value.npos || name.empty())) {
        return fail(r, line, "'" + std::string(key) + "' needs 'LABEL | " + (kind == ENTRY_DOC || kind == ENTRY_PICTURE ? "FILE" : "SECTION") + "'");
    }
    if (named && kind != ENTRY_MENU && kind != ENTRY_GALLERY && !plainFileName(name)) {
        return fail(r, line, "'" + std::string(name) + "' is not a file name in the package folder");
    }
    ManifestEntry e{kind, {}, {}, {}, -1, line};
    std::string what;
    if (label.empty()) return fail(r, line, "the entry has no label");
    if (!toCp437(label, e.label, what)) return fail(r, line, "the label holds " + what);
    (kind == ENTRY_MENU || kind == ENTRY_GALLERY ? e.target : e.file) = name;
    menu.entries.push_back(std::move(e));
}

void readLine(Reader& r, std::string_view text, int line) {
    std::string_view s = trim(text);
    if (s.empty() || s[0] == ';' || s[0] == '#') return;
    s = trim(dropRemark(s));
    if (s.front() == '[') {
        if (s.back() != ']') return fail(r, line, "a section header must end with ']'");
        return readSection(r, s, line);
    }
    const size_t equals = s.find('=');
    if (equals == s.npos || trim(s.substr(0, equals)).empty()) return fail(r, line, "not a 'key = value' line");
    std::string_view key = trim(s.substr(0, equals));
    std::string_view value = trim(s.substr(equals + 1));
    if (r.inPackage) return readPackageValue(r, key, value, line);
    if (r.menu) {
        const size_t before = r.errors.size();
        readEntry(r, key, value, line);
        if (r.errors.size() != before) r.faulty.back() = 1;
        return;
    }
    if (!r.inUnknown) fail(r, line, "'" + std::string(key) + "' before any section");
}

std::string sectionName(const ManifestMenu& menu) { return std::string(menu.gallery ? "[gallery " : "[menu ") + menu.name + "]"; }

// Each entry that opens a section finds it, of its own kind.
void resolveTargets(Reader& r) {
    for (auto& menu : r.out.menus) {
        for (auto& e : menu.entries) {
            if (e.kind != ENTRY_MENU && e.kind != ENTRY_GALLERY) continue;
            const ManifestMenu* target = findMenu(r.out, e.target);
            const bool gallery = e.kind == ENTRY_GALLERY;
            if (!target || target->gallery != gallery) {
                fail(r, e.line, std::string("there is no [") + (gallery ? "gallery " : "menu ") + e.target + "]");
            } else {
                e.menu = int(target - r.out.menus.data());
            }
        }
    }
}

// The main menu ends with its one quit entry, every other with its one back entry.
void checkEnding(Reader& r, const ManifestMenu& menu, bool main) {
    const int wanted = main ? ENTRY_QUIT : ENTRY_BACK, other = main ? ENTRY_BACK : ENTRY_QUIT;
    const char* wantedName = main ? "quit" : "back";
    int count = 0;
    for (const auto& e : menu.entries) {
        if (e.kind == other) fail(r, e.line, std::string("a '") + (main ? "back" : "quit") + "' entry belongs in " + (main ? "another menu" : "[menu main]"));
        if (e.kind == wanted && ++count > 1) fail(r, e.line, std::string("a second '") + wantedName + "' entry in " + sectionName(menu));
    }
    const int last = menu.entries.empty() ? menu.line : menu.entries.back().line;
    if (!count) {
        fail(r, last, sectionName(menu) + " has no '" + wantedName + "' entry");
    } else if (menu.entries.back().kind != wanted) {
        fail(r, last, sectionName(menu) + " must end with its '" + wantedName + "' entry");
    }
}

void place(Reader& r, ManifestMenu& menu, int column) {
    const int count = int(menu.entries.size());
    if (count > MANIFEST_MOST_ENTRIES) {
        fail(r, menu.entries[MANIFEST_MOST_ENTRIES].line,
             sectionName(menu) + " has " + std::to_string(count) + " entries; it may have " + std::to_string(MANIFEST_MOST_ENTRIES));
    }
    size_t longest = 0;
    for (const auto& e : menu.entries) longest = std::max(longest, e.label.size());
    const int lastColumn = MANIFEST_LAST_COLUMN;
    menu.col = column ? column : int(kMenuColumn + longest - 1) <= lastColumn ? kMenuColumn : kWideMenuColumn;
    menu.row = kMenuRow + count <= kMenuLastRow ? kMenuRow : kLongMenuRow;
    for (const auto& e : menu.entries) {
        const int end = menu.col + int(e.label.size()) - 1;
        if (end > lastColumn) {
            fail(r, e.line, "the label ends in column " + std::to_string(end) + " of the menu at column " + std::to_string(menu.col) +
                                "; labels must end by column " + std::to_string(lastColumn));
        }
    }
    menu.labels.assign(1, " ");
    for (const auto& e : menu.entries) menu.labels.push_back(e.label.c_str());
}

// The menus the user can open from `menu` on, walked depth first: how deep
// they nest (`menu` counted), and each menu met again on its own path, which
// would open itself without end, reported once. Below `budget` levels the
// walk stops: that deep is too deep anyway, so each menu is walked once.
struct Nesting {
    std::vector<int> state;    // 0: not yet met, 1: on the path, 2: walked
    std::vector<int> deepest;  // of each menu walked
};

int nesting(Reader& r, Nesting& n, int menu, int budget) {
    if (!budget) return MANIFEST_MOST_DEPTH + 1;
    n.state[size_t(menu)] = 1;
    int most = 0;
    for (const auto& e : r.out.menus[size_t(menu)].entries) {
        if (e.menu < 0) continue;
        const size_t k = size_t(e.menu);
        if (n.state[k] == 1) {
            fail(r, e.line, sectionName(r.out.menus[k]) + " opens itself, through this entry");
            continue;
        }
        if (n.state[k] == 0) nesting(r, n, e.menu, budget - 1);
        most = std::max(most, n.deepest[k]);
    }
    n.state[size_t(menu)] = 2;
    return n.deepest[size_t(menu)] = 1 + most;
}

void finish(Reader& r) {
    Manifest& m = r.out;
    ManifestMenu* main = findMenu(m, "main");
    if (!main || main->gallery) {
        fail(r, 1, "there is no [menu main]");
    } else if (main != &m.menus.front()) {
        // The main menu comes first, whatever order the sections are written in.
        const size_t k = size_t(main - m.menus.data());
        std::swap(m.menus[0], m.menus[k]);
        std::swap(r.columns[0], r.columns[k]);
        std::swap(r.faulty[0], r.faulty[k]);
    }
    resolveTargets(r);
    for (size_t k = 0; k < m.menus.size(); k++) {
        ManifestMenu& menu = m.menus[k];
        // A menu with a line at fault has been reported: what it lacks may be that line.
        if (!r.faulty[k]) checkEnding(r, menu, k == 0 && !menu.gallery && menu.name == "main");
        place(r, menu, r.columns[k]);
    }
    // Each open menu holds the ones above it on the stack; the bundled menus
    // nest three deep.
    if (m.menus.empty()) return;
    Nesting n{std::vector<int>(m.menus.size(), 0), std::vector<int>(m.menus.size(), 0)};
    if (nesting(r, n, 0, MANIFEST_MOST_DEPTH + 1) > MANIFEST_MOST_DEPTH) {
        fail(r, m.menus[0].line, "the menus nest more than " + std::to_string(MANIFEST_MOST_DEPTH) + " deep, [menu main] included");
    }
}

}  // namespace

int parseManifest(const char* bytes, size_t size, Manifest& out, std::vector<ManifestError>& errors) {
    out = Manifest{};
    const size_t before = errors.size();
    if (size > MANIFEST_MOST_BYTES) {
        errors.push_back({1, "package.ini is over " + std::to_string(MANIFEST_MOST_BYTES / 1024) + " KB; a manifest is a few"});
        return 1;
    }
    Reader r{out, errors, nullptr, false, false, {}, {}};
    std::string_view text(bytes, size);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
    int line = 1;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view s = text.substr(0, end);
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        if (s.find('\0') != s.npos) {
            fail(r, line, "a NUL byte");
        } else {
            readLine(r, s, line);
        }
        if (end == text.npos) break;
        text.remove_prefix(end + 1);
        line++;
    }
    finish(r);
    // Errors found after reading are reported in line order with the rest:
    // each moved back behind the last one of its line or before (a stable
    // sort of a few errors, in a fraction of std::stable_sort's code, which
    // the web page fetches before its first frame).
    const auto byLine = [](const ManifestError& a, const ManifestError& b) { return a.line < b.line; };
    for (auto k = errors.begin() + long(before); k != errors.end(); ++k) {
        std::rotate(std::upper_bound(errors.begin() + long(before), k, *k, byLine), k, k + 1);
    }
    return int(errors.size() - before);
}
