// SPDX-License-Identifier: MIT
// The whole program through the headless harness: the start-up and exit
// sequences, the main menu's keys, and what its entries open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/bundled.h"
#include "tests/support/harness.h"
#include "tools/gif/gifwrite.h"

namespace {

using harness::attrAt;
using harness::Outcome;
using harness::utf8;

// The splash picture's colours: every component 0 to 63 occurs.
std::vector<uint8_t> splashPalette() {
    std::vector<uint8_t> pal(768);
    for (int k = 0; k < 256; k++) pal[3 * k] = uint8_t(k % 64), pal[3 * k + 1] = uint8_t(k / 4), pal[3 * k + 2] = uint8_t(63 - k % 64);
    return pal;
}

// A log line of a full DAC load of `pal` scaled by k/32.
std::string fadeStep(unsigned frame, const std::vector<uint8_t>& pal, int k) {
    static const char hex[] = "0123456789abcdef";
    std::string line = std::to_string(frame) + " dac 0 256 ";
    for (uint8_t v : pal) {
        int s = v * k >> 5;
        line += hex[s >> 4];
        line += hex[s & 15];
    }
    return line;
}

// The 32 loads of a fade-out of `pal` from `frame` on, then the text mode set.
std::vector<std::string> exitSequence(unsigned frame, const std::vector<uint8_t>& pal, int status) {
    std::vector<std::string> out;
    for (int k = 31; k >= 0; k--) out.push_back(fadeStep(frame++, pal, k));
    out.push_back(std::to_string(frame - 1) + " mode 3");
    out.push_back(std::to_string(frame - 1) + " end " + std::to_string(status));
    return out;
}

// Where two logs part, with long lines cut short; empty when they agree.
std::string firstDifference(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    auto cut = [](const std::string& line) { return line.size() > 72 ? line.substr(0, 72) + "..." : line; };
    for (size_t k = 0; k < actual.size() || k < expected.size(); k++) {
        std::string a = k < actual.size() ? actual[k] : "<none>", e = k < expected.size() ? expected[k] : "<none>";
        if (a != e) return "line " + std::to_string(k + 1) + ": got '" + cut(a) + "', expected '" + cut(e) + "'";
    }
    return "";
}

// The last lines of a log: the exit sequence when it ended normally.
std::vector<std::string> tail(const std::vector<std::string>& log, size_t n) {
    return std::vector<std::string>(log.end() - std::min(n, log.size()), log.end());
}

class BundledPackageProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(work.path.empty());
        pkg = work.path + "/pkg";
        ASSERT_EQ(mkdir(pkg.c_str(), 0755), 0);
        std::vector<uint8_t> pixels(320 * 200);
        for (size_t k = 0; k < pixels.size(); k++) pixels[k] = uint8_t(k % 320 + k / 320);
        ASSERT_EQ(writeGif(pkg + "/" + bundledSplash(), pixels.data(), 320, 200, splashPalette().data()), "");
    }

    Outcome run(const std::string& keys) const { return harness::run(pkg, keys, work.path); }

    harness::Scratch work{"program"};
    std::string pkg;
};

// The main menu entry whose label shows yellow (0 for none), with every
// other label white; -1 when the labels show anything else.
int highlighted(const Outcome& r) {
    int found = 0;
    for (int k = 1; k < 11; k++) {
        std::string want = attrAt(r, 20, 10 + k);
        if (want != "0E" && want != "0F") return -1;
        for (size_t c = 0; c < std::strlen(bundledLabels("main")[k]); c++) {
            if (attrAt(r, 20 + int(c), 10 + k) != want) return -1;
        }
        // Columns 1 to 19 of the label rows are blanks, one byte each in the dump.
        if (r.text.at(9 + k).compare(19, utf8(bundledLabels("main")[k]).size(), utf8(bundledLabels("main")[k])) != 0) return -1;
        if (want == "0E") {
            if (found) return -1;
            found = k;
        }
    }
    return found;
}

bool showsTitleScreen(const Outcome& r) {
    return r.text.size() == 25 && r.text[0].rfind("\u2588") == r.text[0].size() - 3 &&
           r.text[22].rfind("Commands: Select=Up/Down Arrow keys", 0) == 0 && attrAt(r, 1, 23) == "1F";
}

bool logged(const Outcome& r, const std::string& event) {
    for (const std::string& line : r.log) {
        if (line.substr(line.find(' ') + 1).rfind(event, 0) == 0) return true;
    }
    return false;
}

TEST_F(BundledPackageProgram, StartsWithTheSplashAndEndsWithTheFadeFromItsColours) {
    Outcome r = run("a b Esc");
    EXPECT_EQ(r.status, 0);
    std::vector<uint8_t> pal = splashPalette();
    std::vector<std::string> expected = {"0 mode 13", fadeStep(1, pal, 0),
                                         std::string("1 open ") + bundledSplash() + " binary ok"};
    for (int k = 0; k < 32; k++) expected.push_back(fadeStep(2 + k, pal, k));
    for (int k = 31; k >= 0; k--) expected.push_back(fadeStep(65 - k, pal, k));
    expected.push_back("65 mode 3");  // the intro page
    for (const std::string& line : exitSequence(66, pal, 0)) expected.push_back(line);
    EXPECT_EQ(firstDifference(r.log, expected), "");
}

TEST_F(BundledPackageProgram, EscapeAndTheQuitEntryBothEndTheSameWay) {
    for (const char* keys : {"a b Esc", "a b Up Enter", "a b Down Up Enter Down"}) {
        Outcome r = run(keys);
        EXPECT_EQ(r.status, 0) << keys;
        EXPECT_EQ(firstDifference(tail(r.log, 34), exitSequence(66, splashPalette(), 0)), "") << keys;
    }
}

TEST_F(BundledPackageProgram, AMissingSplashShowsBlackAndGoesOn) {
    ASSERT_EQ(unlink((pkg + "/" + bundledSplash()).c_str()), 0);
    std::ofstream(pkg + "/" + bundledFile("main", 1)) << "A document, so that the folder is a package.\r\n";
    Outcome r = run("a b Esc");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(logged(r, std::string("open ") + bundledSplash() + " binary fail"));
    EXPECT_EQ(firstDifference(tail(r.log, 34), exitSequence(66, std::vector<uint8_t>(768), 0)), "");
}

TEST_F(BundledPackageProgram, AnExtendedKeyAtTheSplashAlsoEndsTheIntroPage) {
    struct Case {
        const char* keys;
        int status;
    } cases[] = {
        {"Up Esc", 0},  // the scan code ends the intro page, Esc the menu
        {"F1 Esc", 0},
        {"a Esc", 100},  // Esc ends the intro page; the menu waits for more
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.keys).status, c.status) << c.keys;
}

TEST_F(BundledPackageProgram, MenuMovesAndWraps) {
    struct Case {
        const char* keys;
        int entry;
    } cases[] = {
        {"", 0},
        {"Down", 1},
        {"Space", 1},
        {"Up", 10},
        {"Down Up", 10},
        {"Up Down", 1},
        {"Down Down Down", 3},
        {"Up Up", 9},
        {"Space Space Up", 1},
        {"Down Down Down Down Down Down Down Down Down Down Down", 1},
        {"Down a F1 PgDn Left Tab Backspace", 1},  // keys without effect
        {"Enter", 0},  // entry 0: a repaint, nothing opened
    };
    for (const Case& c : cases) {
        Outcome r = run(std::string("a b ") + c.keys);
        EXPECT_EQ(r.status, 100) << c.keys;  // still in the menu
        EXPECT_TRUE(showsTitleScreen(r)) << c.keys;
        EXPECT_EQ(highlighted(r), c.entry) << c.keys;
        EXPECT_EQ(r.log.size(), 69u) << c.keys << ": nothing opened, no mode set";
    }
}

TEST_F(BundledPackageProgram, EntriesOpenTheirDocumentsAndMenusAndComeBack) {
    for (int k = 1; k < 10; k++) {
        std::string keys = "a b";
        for (int d = 0; d < k; d++) keys += " Down";
        Outcome r = run(keys + " Enter Esc");
        EXPECT_EQ(r.status, 100) << "entry " << k;
        EXPECT_TRUE(showsTitleScreen(r)) << "entry " << k;
        EXPECT_EQ(highlighted(r), k) << "entry " << k;
        if (bundledFile("main", k)) {
            EXPECT_TRUE(logged(r, std::string("open ") + bundledFile("main", k) + " text")) << "entry " << k;
        }
    }
}

}  // namespace
