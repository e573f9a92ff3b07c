// SPDX-License-Identifier: MIT
// The document menus through the headless harness: where each draws its
// labels, how they nest and return, every document entry opening its file,
// and the pager over a pool the heap could not fill.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "tests/support/bundled.h"
#include "tests/support/harness.h"

namespace {

using harness::attrAt;
using harness::Outcome;

// A menu as it shows on the screen.
struct Shown {
    const char* name;
    const char* const* labels;
    int count, col, row;
};
const Shown kMain = {"main", bundledLabels("main"), 11, 20, 10};
const Shown kTales = {"Tales", bundledLabels("tales"), 11, 20, 10};
const Shown kRecords = {"Records", bundledLabels("records"), 12, 20, 10};
const Shown kDossier = {"Dossier", bundledLabels("dossier"), 13, 2, 9};

// The key runs of the main menu that open each sub-menu (after the splash
// and the intro page).
const std::string kToTales = "a b Down Down Enter";
const std::string kToRecords = "a b Up Up Up Enter";
const std::string kToDossier = kToRecords + " Down Enter";

class BundledPackageSubmenus : public ::testing::Test {
protected:
    Outcome run(const std::string& keys, const std::string& dir = PACKAGE, const std::string& extra = "") const {
        return harness::run(dir, keys, work.path, extra);
    }

    harness::Scratch work{"submenus"};
};

// Row `row` of the text dump, one code point per screen column.
std::u32string cells(const Outcome& r, int row) {
    std::u32string out;
    const std::string& line = r.text.at(row - 1);
    for (size_t k = 0; k < line.size();) {
        unsigned char b = line[k];
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra ? b & (0x3F >> extra) : b;
        for (int e = 1; e <= extra && k + e < line.size(); e++) c = c << 6 | (line[k + e] & 0x3F);
        out += c;
        k += 1 + extra;
    }
    return out;
}

// A text of code-page-437 bytes at 1-based (col, row).
bool textAt(const Outcome& r, const char* text, int col, int row) {
    std::u32string line = cells(r, row);
    size_t n = std::strlen(text);
    if (line.size() < size_t(col - 1) + n) return false;
    for (size_t k = 0; k < n; k++) {
        if (line[col - 1 + k] != pcCp437[uint8_t(text[k])]) return false;
    }
    return true;
}

// The entry of `menu` shown yellow (0 for none), with every other label
// white and in its place; -1 when the screen shows anything else.
int highlighted(const Outcome& r, const Shown& menu) {
    if (r.text.size() != 25 || r.attrs.size() != 25) return -1;
    int found = 0;
    for (int k = 1; k < menu.count; k++) {
        int row = menu.row + k;
        if (!textAt(r, menu.labels[k], menu.col, row)) return -1;
        std::string want = attrAt(r, menu.col, row);
        if (want != "0E" && want != "0F") return -1;
        for (size_t c = 0; c < std::strlen(menu.labels[k]); c++) {
            if (attrAt(r, menu.col + int(c), row) != want) return -1;
        }
        if (want == "0E") {
            if (found) return -1;
            found = k;
        }
    }
    return found;
}

bool showsTitleScreen(const Outcome& r) {
    return r.text.size() == 25 && r.text[22].rfind("Commands: Select=Up/Down Arrow keys", 0) == 0;
}

std::vector<std::string> documentsOpened(const Outcome& r) {
    std::vector<std::string> out;
    for (const std::string& line : r.log) {
        size_t at = line.find(" open ");
        if (at != std::string::npos && line.find(" text ") != std::string::npos) out.push_back(line.substr(at + 6));
    }
    return out;
}

TEST_F(BundledPackageSubmenus, NestingAndReturns) {
    struct Case {
        std::string keys;
        const Shown* menu;
        int entry;
    } cases[] = {
        {kToTales, &kTales, 0},
        {kToTales + " Enter", &kTales, 0},  // entry 0: a repaint of Tales only
        {kToTales + " Up", &kTales, 10},
        {kToTales + " Up Space", &kTales, 1},
        {kToTales + " Down Down Down Enter Esc", &kTales, 3},  // back from the pager
        {kToTales + " Esc", &kMain, 2},
        {kToTales + " Up Enter", &kMain, 2},
        {kToRecords, &kRecords, 0},
        {kToRecords + " Up", &kRecords, 11},
        {kToRecords + " Up Down", &kRecords, 1},
        {kToRecords + " Down Down Enter Esc", &kRecords, 2},
        {kToRecords + " Esc", &kMain, 8},
        {kToRecords + " Up Enter", &kMain, 8},
        {kToDossier, &kDossier, 0},
        {kToDossier + " Enter", &kDossier, 0},
        {kToDossier + " Up", &kDossier, 12},
        {kToDossier + " Up Down", &kDossier, 1},
        {kToDossier + " Down Down Enter Esc", &kDossier, 2},
        {kToDossier + " Esc", &kRecords, 1},
        {kToDossier + " Up Enter", &kRecords, 1},
        {kToDossier + " Esc Down", &kRecords, 2},
        {kToDossier + " Esc Esc", &kMain, 8},
        {kToDossier + " Up Enter Up Enter", &kMain, 8},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.keys);
        EXPECT_EQ(r.status, 100) << c.keys;  // still in a menu, waiting
        EXPECT_TRUE(showsTitleScreen(r)) << c.keys;
        EXPECT_EQ(highlighted(r, *c.menu), c.entry) << c.keys << " (" << c.menu->name << ")";
    }
    // Only the documents asked for were opened.
    EXPECT_TRUE(documentsOpened(run(kToDossier + " Enter Esc Enter Esc Enter")).empty());
}

// Every document entry of every menu, each in turn, and then out.
TEST_F(BundledPackageSubmenus, EveryDocumentEntryOpensItsFile) {
    std::string keys = "a b";
    std::vector<std::string> expected;
    // Enters each entry of a menu from entry 1 to the one before its last;
    // `nested` handles the entries that are not documents.
    std::function<void(const char*, int, const std::function<void(int)>&)> walk =
        [&](const char* menu, int count, const std::function<void(int)>& nested) {
            for (int k = 1; k < count - 1; k++) {
                keys += " Down";
                if (const char* file = bundledFile(menu, k)) {
                    keys += " Enter Esc";
                    expected.push_back(std::string(file) + " text ok");
                } else {
                    nested(k);
                }
            }
        };
    auto back = [&] { keys += " Down Enter"; };
    auto none = [](int) {};
    walk("main", 11, [&](int k) {
        if (k == 2) {
            keys += " Enter";
            walk("tales", 11, none);
            back();
        } else if (k == 8) {
            keys += " Enter";
            walk("records", 12, [&](int j) {
                ASSERT_EQ(j, 1);
                keys += " Enter";
                walk("dossier", 13, none);
                back();
            });
            back();
        }
    });
    keys += " Esc";
    ASSERT_EQ(expected.size(), 35u);

    Outcome r = run(keys);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(documentsOpened(r), expected);
}

// With a heap that holds only 200 line buffers, a 600-line document shows
// its first 200 lines.
TEST_F(BundledPackageSubmenus, APoolCutShortByTheHeap) {
    std::string dir = work.path + "/pkg";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    ASSERT_EQ(std::system(("cp '" + std::string(PACKAGE) + "/" + bundledSplash() + "' '" + dir + "/'").c_str()), 0);
    {
        std::ofstream doc(dir + "/" + bundledFile("main", 1), std::ios::binary);
        for (int k = 0; k < 600; k++) doc << "line " << k << "\r\n";
    }
    Outcome r = run("a b Down Enter CtrlEnd", dir, "--heap " + std::to_string(200 * 88));
    EXPECT_EQ(r.status, 100);
    ASSERT_EQ(r.text.size(), 25u);
    EXPECT_TRUE(textAt(r, "Line: 176 out of 200        ", 53, 1));
    EXPECT_TRUE(textAt(r, "line 176 ", 1, 2));
    EXPECT_TRUE(textAt(r, "line 199 ", 1, 25));
}

}  // namespace
