// SPDX-License-Identifier: MIT
// The catalogue in use: the package folder's manifest, or the compiled-in
// one (catalogue_default.cpp, made at build time from package/).
#include "readfile/catalogue.h"

#include <cstdio>

#include "pc/machine.h"
#include "uncrunch/uncrunch.h"

namespace {

// The intro page shows 13 lines: what follows them is not read.
constexpr size_t kMostIntroBytes = 64 * 1024;

Manifest catalogue;
std::vector<std::string> introLines;
int loaded = 0;
int loadStatus = 0;

// The intro page's lines of a text-mode document: the first 13, each cut
// at the page's width.
void takeIntro(const std::string& text) {
    introLines.clear();
    for (size_t k = 0; k < text.size() && introLines.size() < MANIFEST_INTRO_LINES;) {
        size_t end = text.find('\n', k);
        if (end == std::string::npos) end = text.size();
        introLines.push_back(text.substr(k, std::min(end - k, size_t(MANIFEST_INTRO_WIDTH))));
        k = end + 1;
    }
}

// The compiled-in intro page, as text mode would read it.
std::string compiledIntro() {
    std::string text;
    for (size_t k = 0; k < CatalogueIntroSize && CatalogueIntro[k] != 0x1A; k++) {
        if (CatalogueIntro[k] != '\r') text.push_back(CatalogueIntro[k]);
    }
    return text;
}

int report(const std::vector<ManifestError>& errors) {
    for (const auto& e : errors) std::fprintf(stderr, "package.ini:%d: error: %s\n", e.line, e.text.c_str());
    return PC_EXIT_BAD_MANIFEST;
}

// A folder the compiled-in catalogue applies to holds one of its files.
bool holdsACatalogueFile() {
    std::vector<const char*> names = {catalogue.splash.text.c_str(), catalogue.intro.text.c_str()};
    for (const auto& menu : catalogue.menus) {
        for (const auto& e : menu.entries) {
            if (!e.file.empty()) names.push_back(e.file.c_str());
        }
    }
    for (const char* name : names) {
        if (PcFile* f = *name ? pcOpenQuiet(name, 0) : nullptr) {
            pcClose(f);
            return true;
        }
    }
    return false;
}

}  // namespace

int Read_catalogue() {
    std::string text;
    std::vector<ManifestError> errors;
    // One byte past the most a manifest may hold is enough to refuse it.
    if (pcReadQuiet("package.ini", 0, MANIFEST_MOST_BYTES + 1, text) == 0) {
        if (parseManifest(text.data(), text.size(), catalogue, errors)) return report(errors);
        std::string intro;
        if (!catalogue.intro.text.empty()) pcReadQuiet(catalogue.intro.text.c_str(), 1, kMostIntroBytes, intro);
        takeIntro(intro);
    } else if (char name[256]; pcDosFind("package.ini", name, sizeof name)) {
        // A manifest that is there but cannot be read must not give way to
        // the bundled package's menus over the folder's own files.
        return report({{1, std::string("package.ini cannot be read (") + name + ")"}});
    } else {
        if (parseManifest(CatalogueManifest, CatalogueManifestSize, catalogue, errors)) return report(errors);
        if (!holdsACatalogueFile()) {
            std::fprintf(stderr, "readfile: the folder holds no package: neither a package.ini nor any file of the bundled package\n");
            return PC_EXIT_NO_PACKAGE;
        }
        takeIntro(compiledIntro());
    }
    Set_title(catalogue.title.text.c_str(), catalogue.subtitle.text.c_str(), catalogue.credit.text.c_str());
    return 0;
}

int Load_catalogue() {
    if (!loaded) {
        loaded = 1;
        loadStatus = Read_catalogue();
    }
    return loadStatus;
}

const Manifest& Current_catalogue() {
    Load_catalogue();
    return catalogue;
}

const std::vector<std::string>& Intro_lines() {
    Load_catalogue();
    return introLines;
}
