// SPDX-License-Identifier: MIT
// Prints the program's menus as JSON for the reliability scripts: for each
// menu its place on the screen, its labels (bytes as code points 0 to 255)
// and what each entry does, and the splash picture's name.
#include <cstdio>
#include <string>

#include "tests/support/bundled.h"

namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        char hex[8];
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// An entry's action: "none", "doc NAME", "pic NAME", "menu NAME", "back" or "quit".
std::string action(const ManifestEntry& e) {
    switch (e.kind) {
        case ENTRY_DOC: return "doc " + e.file;
        case ENTRY_PICTURE: return "pic " + e.file;
        case ENTRY_MENU:
        case ENTRY_GALLERY: return "menu " + e.target;
        case ENTRY_BACK: return "back";
        default: return "quit";
    }
}

void menu(const ManifestMenu& m, bool last) {
    std::printf("  %s: {\"col\": %d, \"row\": %d, \"labels\": [", quoted(m.name).c_str(), m.col, m.row);
    for (size_t k = 0; k < m.labels.size(); k++) std::printf("%s%s", k ? ", " : "", quoted(m.labels[k]).c_str());
    std::printf("],\n    \"actions\": [\"none\"");
    for (const auto& e : m.entries) std::printf(", %s", quoted(action(e)).c_str());
    std::printf("]}%s\n", last ? "" : ",");
}

}  // namespace

int main() {
    const Manifest& c = bundledCatalogue();
    std::printf("{\"splash\": %s, \"menus\": {\n", quoted(c.splash.text).c_str());
    for (size_t k = 0; k < c.menus.size(); k++) menu(c.menus[k], k + 1 == c.menus.size());
    std::printf("}}\n");
    return 0;
}
