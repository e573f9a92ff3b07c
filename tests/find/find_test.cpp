// SPDX-License-Identifier: MIT
// Finding words across the package through the headless harness: the
// results menu, opening a document at its match, the ways back, a search
// that finds nothing, and packages with and without a manifest or with
// documents missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/harness.h"

namespace {

using harness::attrAt;
using harness::Outcome;

// After the splash and the intro page.
const std::string kStart = "a b ";
const std::string kFindKoch = kStart + "CtrlF k o c h Enter";

// The lines of a document that hold `word` (lower case letters, no
// accents), counted from 0 as the pager counts them.
std::vector<int> linesHolding(const std::string& path, const std::string& word) {
    std::ifstream in(path, std::ios::binary);
    std::vector<int> out;
    int k = 0;
    for (std::string line; std::getline(in, line); k++) {
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
        if (line.find(word) != std::string::npos) out.push_back(k);
    }
    return out;
}

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The file DOS opens for a name: stem and extension cut to 8 and 3, lower
// case as the package ships them.
std::string dosName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return name.substr(0, 8);
    return name.substr(0, std::min<size_t>(dot, 8)) + "." + name.substr(dot + 1, 3);
}

// The bundled manifest's documents: label text (after its numeral) and file.
std::vector<std::pair<std::string, std::string>> bundledDocuments() {
    std::ifstream in(std::string(PACKAGE) + "/package.ini");
    std::vector<std::pair<std::string, std::string>> out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("doc = ", 0) != 0) continue;
        const size_t bar = line.rfind(" | ");
        const std::string label = line.substr(6, bar - 6);
        out.emplace_back(label.substr(label.find_first_not_of(' ', label.find(')') + 1)), line.substr(bar + 3));
    }
    return out;
}

// A package of its own: `count` documents, document n holding "Koch" on n
// of its lines (document 3 on none), one listed document missing, and a
// sub-menu for the last four.
std::string makePackage(const std::string& dir, int count) {
    std::filesystem::create_directory(dir);
    std::string main = "[menu main]\n", more = "[menu more]\n";
    const char* const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII", "XIII"};
    for (int n = 1; n <= count; n++) {
        std::ofstream doc(dir + "/doc" + std::to_string(n) + ".txt", std::ios::binary);
        for (int k = 0; k < 100; k++) doc << (n != 3 && k % 7 == 3 && k / 7 < n ? "of von KOCH and" : "plain") << "\r\n";
        std::string& menu = n <= count - 4 ? main : more;
        const int index = n <= count - 4 ? n : n - (count - 4);
        menu += std::string("doc = ") + numerals[index - 1] + ")  Document " + std::to_string(n) + " | doc" +
                std::to_string(n) + ".txt\n";
    }
    main += "doc = " + std::string(numerals[count - 4]) + ")  Gone | gone.txt\n";
    main += "menu = " + std::string(numerals[count - 3]) + ")  More | more\n";
    main += "quit = " + std::string(numerals[count - 2]) + ")  Quit\n";
    more += "back = V)  Back\n";
    std::ofstream(dir + "/package.ini") << main << more;
    return dir;
}

class Find : public ::testing::Test {
protected:
    Outcome run(const std::string& keys, const std::string& dir = PACKAGE) const {
        return harness::run(dir, keys, work.path);
    }

    harness::Scratch work{"find"};
};

// Each listed document's number of matching lines as counted apart, in the
// catalogue's order; the count of all that hold the words on entry 0.
TEST_F(Find, ResultsOfTheBundledPackage) {
    const Outcome r = run(kFindKoch);
    EXPECT_EQ(r.status, 100);
    std::vector<std::string> expected;
    int holding = 0;
    for (const auto& [label, file] : bundledDocuments()) {
        const size_t n = linesHolding(std::string(PACKAGE) + "/" + dosName(file), "koch").size();
        if (!n) continue;
        if (++holding > 12) continue;
        char row[100];
        std::snprintf(row, sizeof row, "%5zu  %s", n, label.c_str());
        expected.push_back(row);
    }
    ASSERT_GT(holding, 12);  // enough for the one-line rest
    EXPECT_EQ(trimmed(r.text.at(8)), "       Lines  holding \"koch\": " + std::to_string(holding) + " documents, " +
                                         std::to_string(holding - 12) + " not listed");
    for (size_t k = 0; k < expected.size(); k++) EXPECT_EQ(trimmed(r.text.at(9 + k)).substr(7), expected[k]) << k;
    EXPECT_EQ(trimmed(r.text.at(21)), " XIII) Back");
    EXPECT_EQ(r.text.at(22).substr(0, 10), "Commands: ");  // the help bar stays
}

// The results menu's form: numbered entries with their menu labels and
// counts, the rest and the unreadable said on entry 0, then Back.
TEST_F(Find, ResultsMenuOfAPackageOfOnesOwn) {
    const std::string dir = makePackage(work.path + "/own", 14);
    const Outcome r = run(kFindKoch, dir);
    EXPECT_EQ(trimmed(r.text.at(8)), "       Lines  holding \"koch\": 13 documents, 1 not listed, 1 could not be read");
    EXPECT_EQ(trimmed(r.text.at(9)), " I)        1  Document 1");
    EXPECT_EQ(trimmed(r.text.at(10)), " II)       2  Document 2");
    EXPECT_EQ(trimmed(r.text.at(11)), " III)      4  Document 4");  // document 3 holds none
    EXPECT_EQ(trimmed(r.text.at(20)), " XII)     13  Document 13");
    EXPECT_EQ(trimmed(r.text.at(21)), " XIII) Back");
    const Outcome few = run(kFindKoch, makePackage(work.path + "/few", 5));
    EXPECT_EQ(trimmed(few.text.at(8)), "       Lines  holding \"koch\": 4 documents, 1 could not be read");
    EXPECT_EQ(trimmed(few.text.at(13)), " V)    Back");
}

// Enter opens the document at its first match, F3 goes on; Escape comes
// back to the results, and Back or Escape there to the menu the search
// started from.
TEST_F(Find, OpenAtTheMatchAndTheWaysBack) {
    const std::string dir = makePackage(work.path + "/own", 14);
    const std::string open = kFindKoch + " Down Down Down Enter";  // document 4: lines 3, 10, 17, 24
    Outcome r = run(open, dir);
    EXPECT_NE(r.text.at(0).find("Line: 3 out of 100"), std::string::npos);
    EXPECT_EQ(r.attrs.at(1).substr(14, 8), "70707070");  // "KOCH" marked on row 2
    r = run(open + " F3 F3", dir);
    EXPECT_NE(r.text.at(0).find("Line: 17 out of 100"), std::string::npos);

    r = run(open + " Esc", dir);
    EXPECT_EQ(trimmed(r.text.at(8)).substr(0, 12), "       Lines");
    EXPECT_EQ(attrAt(r, 2, 12), "0E");  // the entry opened is still the current one
    for (const char* back : {" Esc Up Up Up Enter", " Esc Esc"}) {
        r = run(open + back, dir);
        EXPECT_EQ(trimmed(r.text.at(9)), "                   I)  Document 1") << back;
        EXPECT_EQ(trimmed(r.text.at(8)), "") << back;
    }
    // From a sub-menu, back to it.
    r = run(kStart + "Up Up Enter CtrlF k o c h Enter Esc", dir);
    EXPECT_EQ(trimmed(r.text.at(10)), "                   I)  Document 11");
}

TEST_F(Find, NoMatchSaysSoOnTheHelpBarAndStays) {
    const Outcome menu = run(kStart);
    Outcome r = run(kStart + "Down CtrlF x y z z y Enter");
    EXPECT_EQ(trimmed(r.text.at(22)), "Not found in any document: \"xyzzy\"");
    EXPECT_EQ(attrAt(r, 1, 23), attrAt(menu, 1, 23));  // in the help bar's colours
    r = run(kStart + "Down CtrlF x y z z y Enter Down");
    EXPECT_EQ(r.text.at(22), menu.text.at(22));
    EXPECT_EQ(attrAt(r, 20, 12), "0E");  // the next key acted: entry II is current
    r = run(kStart + "Down CtrlF k o Esc");
    EXPECT_EQ(r.text, run(kStart + "Down").text);
}

// The gallery gives the line pool back while it runs: a search from it
// borrows the pool and gives it back, so that on the DOS heap the pictures
// still find room afterwards.
TEST_F(Find, FromTheGallery) {
    const std::string gallery = kStart + "Down Down Down Down Enter";
    Outcome r = run(gallery + " CtrlF k o c h Enter Down Enter Esc Esc");
    EXPECT_EQ(trimmed(r.text.at(10)), "                   I)     Weierstrass's Function");
    r = harness::run(PACKAGE, gallery + " CtrlF k o c h Enter Down Enter Esc Esc Down Enter", work.path,
                     "--heap 53000");
    EXPECT_EQ(r.status, 100);
    EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [](const std::string& line) {
        return line.find(" open plate1.pic binary ok") != std::string::npos;
    }));
}

// Documents with NUL and control bytes, lines past the loader's limit and a
// file of megabytes are searched as the pager loads them.
TEST_F(Find, AwkwardDocuments) {
    const std::string dir = work.path + "/awkward";
    std::filesystem::create_directory(dir);
    {
        std::ofstream doc(dir + "/odd.txt", std::ios::binary);
        doc << std::string("ko\0ch\r\n", 7) << "\x01\x07\x08KOCH\x1B\r\n" << std::string(200, 'x') << "koch\r\n";
        std::ofstream big(dir + "/big.txt", std::ios::binary);
        for (int k = 0; k < 3 << 20; k++) big << char(k % 7 ? 0xB0 + k % 0x30 : k % 0x20);
    }
    std::ofstream(dir + "/package.ini") << "[menu main]\ndoc = I)  Odd | odd.txt\ndoc = II)  Big | big.txt\nquit = III)  Quit\n";
    Outcome r = run(kFindKoch, dir);
    EXPECT_EQ(r.status, 100);
    EXPECT_EQ(trimmed(r.text.at(8)), "       Lines  holding \"koch\": 1 document");
    EXPECT_EQ(trimmed(r.text.at(9)), " I)        3  Odd");
    r = run(kFindKoch + " Down Enter F3 F3", dir);
    EXPECT_NE(r.text.at(0).find("Line: 0 out of 5"), std::string::npos);  // the long line is cut in three
    EXPECT_NE(r.attrs.at(5).find("70707070"), std::string::npos);        // its third piece, on row 6
}

// The compiled-in catalogue gives the same results as the bundled manifest.
TEST_F(Find, WithoutTheManifest) {
    const std::string dir = work.path + "/package";
    std::filesystem::copy(PACKAGE, dir);
    std::filesystem::remove(dir + "/package.ini");
    EXPECT_EQ(run(kFindKoch, dir).text, run(kFindKoch).text);
}

}  // namespace
