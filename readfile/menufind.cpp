// SPDX-License-Identifier: MIT
// Finding words across the package: Ctrl+F in a menu reads every document of
// the catalogue into the pool, as the pager would, and lists those that hold
// the words in a menu of its own, run by the same engine.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "list/find.h"
#include "list/list.h"
#include "readfile/catalogue.h"
#include "readfile/menu.h"
#include "readfile/readfile.h"
#include "uncrunch/uncrunch.h"

namespace {

enum { HELP_ROW = 23 };             // the title screen's help bar
enum { RESULTS_COL = 2, RESULTS_ROW = 9 };
enum { RESULTS_WIDTH = 78 };        // columns 2 to 79
enum { MOST_LISTED = MANIFEST_MOST_ENTRIES - 1 };  // rows 10 to 21; Back may come on row 22

// A document that holds the words, and how many of its lines do.
struct Hit {
    const ManifestEntry* entry;
    int16_t lines;
};

// What a search found: the words, the documents listed, how many more hold
// the words, how many could not be read; and the results menu's labels.
struct Results {
    char words[FIND_MOST_WORDS + 1];
    std::vector<Hit> hits;
    int unlisted, unreadable;
    std::vector<std::string> texts;
    std::vector<const char*> labels;
};

// The search whose results menu is running (Enter reaches it only through
// the engine's callback). A search from the results menu nests its own.
const Results* running;

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Find_fold(x) == Find_fold(y);
           });
}

// Every document entry of the catalogue once, in the catalogue's order.
std::vector<const ManifestEntry*> documents() {
    std::vector<const ManifestEntry*> out;
    for (const ManifestMenu& m : Current_catalogue().menus) {
        for (const ManifestEntry& e : m.entries) {
            if (e.kind != ENTRY_DOC) continue;
            auto same = [&](const ManifestEntry* seen) { return sameName(seen->file, e.file); };
            if (std::none_of(out.begin(), out.end(), same)) out.push_back(&e);
        }
    }
    return out;
}

void search(Results& r) {
    r.hits.clear();
    r.unlisted = r.unreadable = 0;
    for (const ManifestEntry* e : documents()) {
        const int16_t n = Load_document(filebuf, e->file.c_str());
        if (n < 0) {
            r.unreadable++;
            continue;
        }
        const int16_t lines = Find_count(filebuf, n, r.words);
        if (!lines) continue;
        if (r.hits.size() < MOST_LISTED) r.hits.push_back({e, lines});
        else r.unlisted++;
    }
}

// A label's text without the numeral the catalogue numbers it by.
const char* withoutNumeral(const std::string& label) {
    const size_t close = label.find(')');
    if (close == 0 || close == std::string::npos || label.find_first_not_of("IVXLCDM") != close) {
        return label.c_str();
    }
    const size_t text = label.find_first_not_of(' ', close + 1);
    return text == std::string::npos ? "" : label.c_str() + text;
}

std::string numeral(int n) {
    static const char* const kNumerals[] = {"I",    "II",  "III", "IV",  "V",   "VI",  "VII",
                                            "VIII", "IX",  "X",   "XI",  "XII", "XIII"};
    return std::string(kNumerals[n - 1]) + ")";
}

std::string cut(std::string s) {
    if (s.size() > RESULTS_WIDTH) s.resize(RESULTS_WIDTH);
    return s;
}

// Entry 0 says what the numbers are and what is not listed; the words are
// shortened where the line would pass column 79.
std::string heading(const Results& r) {
    const int found = int(r.hits.size()) + r.unlisted;
    std::string tail = "\": " + std::to_string(found) + (found == 1 ? " document" : " documents");
    if (r.unlisted) tail += ", " + std::to_string(r.unlisted) + " not listed";
    if (r.unreadable) tail += ", " + std::to_string(r.unreadable) + " could not be read";
    const std::string head = "      Lines  holding \"";
    const size_t room = RESULTS_WIDTH - std::min<size_t>(RESULTS_WIDTH, head.size() + tail.size());
    return cut(head + std::string(r.words).substr(0, room) + tail);
}

void makeLabels(Results& r) {
    r.texts.assign(1, heading(r));
    for (const Hit& h : r.hits) {
        char count[16];
        std::snprintf(count, sizeof count, "%5d  ", h.lines);
        std::string n = numeral(int(r.texts.size()));
        n.resize(6, ' ');
        r.texts.push_back(cut(n + count + withoutNumeral(h.entry->label)));
    }
    std::string back = numeral(int(r.texts.size()));
    back.resize(6, ' ');
    r.texts.push_back(back + "Back");
    r.labels.clear();
    for (const std::string& t : r.texts) r.labels.push_back(t.c_str());
}

int resultsEnter(const MenuView& menu, int16_t entry) {
    const Results& r = *running;
    const bool back = entry == menu.count - 1;
    if (entry > 0 && !back) List_found(r.hits[size_t(entry - 1)].entry->file.c_str(), filebuf, r.words);
    Repaint_menu(menu);
    return !back;
}

void runResults(const Results& r) {
    std::vector<const char*> labels = r.labels;  // the menu's own copy, as every menu has
    const Results* outer = running;
    running = &r;
    conClear();
    DisplayAnsi();
    Menu_loop({labels.data(), int16_t(labels.size()), RESULTS_COL, RESULTS_ROW, -1}, resultsEnter);
    running = outer;
}

void sayNothingFound(const Results& r) {
    char text[120];
    if (r.unreadable) {
        std::snprintf(text, sizeof text, "Not found: \"%.40s\" (%d document%s could not be read)", r.words,
                      r.unreadable, r.unreadable == 1 ? "" : "s");
    } else {
        std::snprintf(text, sizeof text, "Not found in any document: \"%s\"", r.words);
    }
    Find_notice(HELP_ROW, text);
}

}  // namespace

int Find_package(const MenuView& menu) {
    Results r;
    if (!Find_prompt(HELP_ROW, r.words)) return 0;
    // The gallery gives the pool back to the heap while it runs; a search
    // from it borrows the pool until its results are left.
    const bool borrowed = !filebuf[0];
    if (borrowed) load_filebuf();
    search(r);
    if (r.hits.empty()) {
        sayNothingFound(r);
    } else {
        makeLabels(r);
        runResults(r);
        Repaint_menu(menu);
    }
    if (borrowed) Free_file();
    return 0;
}
