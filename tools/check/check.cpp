// SPDX-License-Identifier: MIT
// The checks of readfile-check. What the reader does with a file is asked of
// the reader's own parts: the manifest's reader, the machine's DOS names,
// the document loader and the GIF reader's account of its layout.
#include "tools/check/check.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "list/list.h"
#include "pc/machine.h"
#include "readfile/catalogue.h"
#include "vgl/vglgifmem.h"

namespace {

// The pager shows 80 columns; a line that fills the last two is hard to read
// beside the screen's edge, as the bundled documents' 78 keep clear of.
constexpr size_t kPageColumns = 80, kComfortColumns = 78;
constexpr size_t kMostBytes = 1 << 20;  // what the loader reads of a document, and more than any picture

struct Checker {
    std::string folder;
    std::string manifestName;  // as printed
    std::vector<CheckMessage>& out;
    int errors = 0;
};

std::string inFolder(const Checker& c, const std::string& name) { return c.folder == "." ? name : c.folder + "/" + name; }

void say(Checker& c, const std::string& file, int line, int error, const std::string& text) {
    c.out.push_back({file, line, error, text});
    c.errors += error;
}

std::string upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string dosName(const std::string& name) {
    char dos[13];
    pcDosName(name.c_str(), dos);
    return upper(dos);
}

// A document's lines as an editor numbers them, in DOS text: CR LF ends,
// lengths, control bytes. Text mode ends the document at a 1Ah byte, and
// drops CR and NUL bytes, which therefore show as nothing.
void checkDocumentLines(Checker& c, const std::string& file, const std::string& whole) {
    const size_t eof = whole.find('\x1A');
    const std::string bytes = whole.substr(0, eof);
    if (eof != std::string::npos && eof + 1 < whole.size()) {
        const int at = 1 + int(std::count(bytes.begin(), bytes.end(), '\n'));
        say(c, file, at, 0, "a 1Ah byte, which ends the document in DOS text: the reader shows nothing after it");
    }
    int line = 1, bareLf = 0, controls = 0;
    size_t start = 0;
    for (size_t k = 0; k <= bytes.size(); k++) {
        const bool end = k == bytes.size();
        if (!end && bytes[k] != '\n') continue;
        std::string text = bytes.substr(start, k - start);
        const bool crlf = !text.empty() && text.back() == '\r';
        if (crlf) text.pop_back();
        if (!end && !crlf && !bareLf++) say(c, file, line, 1, "the line ends in LF alone; documents end their lines in CR LF");
        if (text.size() > kPageColumns) {
            say(c, file, line, 1, "the line is " + std::to_string(text.size()) + " columns; the pager shows 80");
        } else if (text.size() > kComfortColumns) {
            say(c, file, line, 0, "the line is " + std::to_string(text.size()) + " columns; past 78 it meets the screen's edge");
        }
        for (unsigned char ch : text) {
            if ((ch < 0x20 || ch == 0x7F) && ch != '\r' && ch != 0 && !controls++) {
                say(c, file, line, 1, "a byte " + std::to_string(ch) + " that shows as a control glyph");
            }
        }
        start = k + 1;
        if (!end) line++;
    }
}

// What the loader makes of it: the pool's line count is the reader's.
void checkDocumentLoad(Checker& c, const std::string& file, const std::string& hostName, const std::string& bytes) {
    const int16_t loaded = Getfile(filebuf, hostName.c_str());
    const size_t lines = size_t(std::count(bytes.begin(), bytes.begin() + long(std::min(bytes.find('\x1A'), bytes.size())), '\n'));
    if (loaded == MaxFileSize && lines > size_t(MaxFileSize)) {
        say(c, file, MaxFileSize + 1, 1,
            std::to_string(lines) + " lines; the reader's line pool holds " + std::to_string(MaxFileSize) +
                " and shows none from here on (readfile-pack splits a long document into parts)");
    }
    if (!loaded && !bytes.empty()) say(c, file, 1, 0, "the reader shows this document as empty");
}

void checkPicture(Checker& c, const std::string& file, const std::string& bytes) {
    if (const char* fault = vglGifLayoutFault(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        say(c, file, 1, 1, std::string("not a picture the reader shows: ") + fault);
    }
}

void checkIntro(Checker& c, const std::string& file, const std::string& bytes) {
    int line = 1;
    for (size_t start = 0, end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1, line++) {
        const size_t length = end - start - (end > start && bytes[end - 1] == '\r');
        if (line == MANIFEST_INTRO_LINES + 1) say(c, file, line, 0, "the intro page shows 13 lines; this one and those after it are not shown");
        if (line <= MANIFEST_INTRO_LINES && length > size_t(MANIFEST_INTRO_WIDTH)) {
            say(c, file, line, 0, "the line is " + std::to_string(length) + " columns; the intro page shows 70");
        }
    }
}

std::vector<std::string> folderNames(const Checker& c) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(c.folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A section no entry opens is one the reader never shows.
void checkOpened(Checker& c, const Manifest& m) {
    std::vector<int> opened(m.menus.size(), 0);
    for (const auto& menu : m.menus) {
        for (const auto& e : menu.entries) {
            if (e.menu >= 0) opened[size_t(e.menu)] = 1;
        }
    }
    for (size_t k = 1; k < m.menus.size(); k++) {
        if (!opened[k]) say(c, c.manifestName, m.menus[k].line, 0, "no entry opens this section: the reader never shows it");
    }
}

enum Use { USE_DOCUMENT, USE_PICTURE, USE_INTRO };

// A file the catalogue names: found by its DOS name, read, and checked for
// what it is used as. Returns the host name found, or empty.
std::string checkNamed(Checker& c, const std::string& name, int line, Use use) {
    char host[256];
    if (!pcDosFind(name.c_str(), host, sizeof host)) {
        std::string text = "'" + name + "' is missing: the reader opens " + dosName(name) + " (in any case), which the folder does not hold";
        for (const std::string& there : folderNames(c)) {
            if (dosName(there) == dosName(name) && dosName(there) != upper(there)) {
                text += "; its '" + there + "' is a long name, which DOS never sees";
            }
        }
        say(c, c.manifestName, line, 1, text);
        return "";
    }
    std::string bytes;
    if (pcReadQuiet(host, 0, kMostBytes, bytes) != 0) {
        say(c, c.manifestName, line, 1, "'" + name + "' cannot be read: the reader opens " + inFolder(c, host) + " as an empty file");
        return host;
    }
    const std::string file = inFolder(c, host);
    if (use == USE_DOCUMENT) {
        checkDocumentLines(c, file, bytes);
        checkDocumentLoad(c, file, host, bytes);
    }
    if (use == USE_PICTURE) checkPicture(c, file, bytes);
    if (use == USE_INTRO) checkIntro(c, file, bytes);
    return host;
}

// Names the manifest gives, with the DOS name each opens: two names that
// differ but open one file are a fault an author cannot see in the folder.
void checkDosNames(Checker& c, const std::vector<std::pair<std::string, int>>& names) {
    std::map<std::string, std::pair<std::string, int>> first;
    for (const auto& [name, line] : names) {
        auto [at, fresh] = first.emplace(dosName(name), std::make_pair(name, line));
        if (!fresh && at->second.first != name) {
            say(c, c.manifestName, line, 1,
                "'" + name + "' and '" + at->second.first + "' (line " + std::to_string(at->second.second) + ") are both the DOS name " +
                    at->first + ": they open one file");
        }
    }
}

// The folder's files: a long name DOS never sees, two names DOS takes for
// one, and files no entry opens.
void checkUnused(Checker& c, const std::set<std::string>& used) {
    std::map<std::string, std::string> shortNames;
    for (const std::string& name : folderNames(c)) {
        const std::string file = inFolder(c, name);
        if (dosName(name) != upper(name)) {
            say(c, file, 1, 0, "a long name, which DOS never sees: the reader cannot open this file (readfile-pack gives 8.3 names)");
            continue;
        }
        auto [at, fresh] = shortNames.emplace(upper(name), name);
        if (!fresh) say(c, file, 1, 0, "the same DOS name as " + at->second + ": the reader opens only one of them");
        // A package's licence travels with it and is read by people, not by the reader.
        if (!used.count(name) && upper(name) != "LICENSE") say(c, file, 1, 0, "no entry of the package uses this file");
    }
}

}  // namespace

int checkPackage(const std::string& folder, std::vector<CheckMessage>& out) {
    Checker c{folder, "", out};
    if (pcSetDosDirectory(folder.c_str()) != 0) {
        say(c, folder, 1, 1, "the folder cannot be opened");
        return c.errors;
    }
    Manifest m;
    std::vector<ManifestError> errors;
    char host[256];
    std::string text;
    std::set<std::string> used;
    if (pcDosFind("package.ini", host, sizeof host)) {
        c.manifestName = inFolder(c, host);
        used.insert(host);
        // As the reader does: an unreadable manifest does not give way to the bundled one.
        if (pcReadQuiet(host, 0, kMostBytes, text) != 0) {
            say(c, c.manifestName, 1, 1, "package.ini cannot be read: the reader refuses to start");
            return c.errors;
        }
        parseManifest(text.data(), text.size(), m, errors);
        for (const auto& e : errors) say(c, c.manifestName, e.line, 1, e.text);
        checkOpened(c, m);
    } else {
        // The lines of what follows are those of the bundled package's own package.ini.
        c.manifestName = "(bundled) package.ini";
        say(c, inFolder(c, "package.ini"), 1, 0, "there is no package.ini: the reader takes the catalogue of the bundled package");
        parseManifest(CatalogueManifest, CatalogueManifestSize, m, errors);
    }

    load_filebuf();
    std::vector<std::pair<std::string, int>> names;
    auto named = [&](const std::string& name, int line, Use use) {
        names.push_back({name, line});
        const std::string found = checkNamed(c, name, line, use);
        if (!found.empty()) used.insert(found);
    };
    if (!m.splash.text.empty()) named(m.splash.text, m.splash.line, USE_PICTURE);
    if (!m.intro.text.empty()) named(m.intro.text, m.intro.line, USE_INTRO);
    std::set<std::string> seen;  // a file two entries open is checked once
    for (const auto& menu : m.menus) {
        for (const auto& e : menu.entries) {
            if (e.file.empty()) continue;
            if (seen.insert(e.file).second) {
                named(e.file, e.line, e.kind == ENTRY_PICTURE ? USE_PICTURE : USE_DOCUMENT);
            } else {
                names.push_back({e.file, e.line});
            }
        }
    }
    Free_file();
    checkDosNames(c, names);
    checkUnused(c, used);
    return c.errors;
}

std::string checkLine(const CheckMessage& m) {
    return m.file + ":" + std::to_string(m.line) + (m.error ? ": error: " : ": warning: ") + m.text;
}
