// SPDX-License-Identifier: MIT
// The bundled package's catalogue, as the program compiles it in: what the
// tests that pin the bundled collection compare against.
#pragma once

#include <cstdlib>
#include <string>

#include "readfile/catalogue.h"

inline const Manifest& bundledCatalogue() {
    static const Manifest* parsed = [] {
        auto* m = new Manifest;
        std::vector<ManifestError> errors;
        if (parseManifest(CatalogueManifest, CatalogueManifestSize, *m, errors)) std::abort();
        return m;
    }();
    return *parsed;
}

inline const ManifestMenu& bundledMenu(const std::string& name) {
    for (const auto& menu : bundledCatalogue().menus) {
        if (menu.name == name) return menu;
    }
    std::abort();
}

// The label array of a bundled menu, entry 0 the blank: the menus' own form.
inline const char* const* bundledLabels(const std::string& menu) { return bundledMenu(menu).labels.data(); }

// The file entry `entry` (1-based, as the menus count) opens, or null.
inline const char* bundledFile(const std::string& menu, int entry) {
    const auto& e = bundledMenu(menu).entries.at(size_t(entry - 1));
    return e.file.empty() ? nullptr : e.file.c_str();
}

inline const char* bundledSplash() { return bundledCatalogue().splash.text.c_str(); }
