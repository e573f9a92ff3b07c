// SPDX-License-Identifier: MIT
// Fuzzes the manifest's reader: any bytes to parseManifest, read from a heap
// block of exactly their length. Every error names a line of the input; a
// manifest read without errors makes menus the program can run on (entries
// within the rows, labels within the columns, each opened section of its
// kind, each menu ending in its back or quit entry), and its title lines
// build a title screen.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "readfile/manifest.h"
#include "uncrunch/uncrunch.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void checkMenus(const Manifest& m) {
    require(!m.menus.empty() && m.menus[0].name == "main" && !m.menus[0].gallery);
    for (size_t k = 0; k < m.menus.size(); k++) {
        const ManifestMenu& menu = m.menus[k];
        require(!menu.entries.empty() && menu.entries.size() <= size_t(MANIFEST_MOST_ENTRIES));
        require(menu.labels.size() == menu.entries.size() + 1);
        require(menu.row >= 9 && menu.row + int(menu.entries.size()) <= 22 && menu.col >= 1);
        require(menu.entries.back().kind == (k == 0 ? ENTRY_QUIT : ENTRY_BACK));
        for (size_t e = 0; e < menu.entries.size(); e++) {
            const ManifestEntry& entry = menu.entries[e];
            require(menu.col + int(entry.label.size()) - 1 <= MANIFEST_LAST_COLUMN && !entry.label.empty());
            require(std::strlen(menu.labels[e + 1]) == entry.label.size());
            if (entry.kind == ENTRY_MENU || entry.kind == ENTRY_GALLERY) {
                require(entry.menu > 0 && size_t(entry.menu) < m.menus.size() && size_t(entry.menu) != k);
                require(m.menus[size_t(entry.menu)].gallery == (entry.kind == ENTRY_GALLERY));
            }
            if (menu.gallery) require(entry.kind == ENTRY_PICTURE || entry.kind == ENTRY_BACK);
        }
    }
    require(m.title.text.size() <= size_t(MANIFEST_TITLE_WIDTH) && m.subtitle.text.size() <= size_t(MANIFEST_TITLE_WIDTH));
    require(m.credit.text.size() <= size_t(MANIFEST_CREDIT_WIDTH));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    std::memcpy(bytes.get(), data, size);
    Manifest m;
    std::vector<ManifestError> errors;
    const int count = parseManifest(bytes.get(), size, m, errors);
    require(count == int(errors.size()));
    const int lines = 1 + int(std::count(data, data + size, '\n'));
    for (const auto& e : errors) require(e.line >= 1 && e.line <= lines && !e.text.empty());
    if (!count) {
        checkMenus(m);
        Set_title(m.title.text.c_str(), m.subtitle.text.c_str(), m.credit.text.c_str());
        DisplayAnsi();
    }
    return 0;
}
