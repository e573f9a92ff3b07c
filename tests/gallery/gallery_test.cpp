// SPDX-License-Identifier: MIT
// The picture gallery, run whole through the headless harness on a package
// of small pictures made here: the order of the pictures, the picture path,
// entry 0, Back and Escape, and the document pool released and restored.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bundled.h"
#include "tests/gif/pictures.h"
#include "tests/support/harness.h"

namespace {

using gif::Bytes;

// Splash key, intro key, then entry 4 of the main menu opens the gallery.
const std::string kToGallery = "a a Down Down Down Down Enter ";

// Pool: 550 lines of 86 bytes, each block 88 on the heap. Tables: 4097,
// 4097 and 8194 bytes, 16,396 on the heap.
constexpr size_t kPoolHeap = 550 * 88, kTablesHeap = 16396;

using harness::slurp;
using harness::utf8;

// Picture n: stripes that shift with n, colours tinted by n.
gif::Picture plate(int n) {
    gif::Picture p{"plate", 320, 200, Bytes(64000)};
    for (size_t i = 0; i < p.pixels.size(); i++) p.pixels[i] = uint8_t((i % 320) / 20 + 16 * n);
    return p;
}

// The palette a decode of picture n leaves in Palette, each component scaled
// by step/32 as a fade step loads it.
std::string faded(int n, int step) {
    std::string hex;
    char two[3];
    for (size_t k = 0; k < 256; k++) {
        GifColorType c = gif::colour(k, n);
        for (int v : {c.Red, c.Green, c.Blue}) {
            std::snprintf(two, sizeof two, "%02x", ((v >> 2) * step) >> 5);
            hex += two;
        }
    }
    return hex;
}

class BundledPackageGallery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        for (int n = 1; n <= 10; n++) {
            gif::write(dir + "/plate" + std::to_string(n) + ".pic", gif::encode(plate(n), 8, n));
        }
        gif::write(dir + "/splash.gif", gif::encode(plate(0), 8, 0));
        std::ofstream(dir + "/intro.txt") << "The first line of the first document.\n";
    }
    // Runs the harness; returns its exit status and keeps the log's lines.
    int run(const std::string& keys, const std::string& extra = "") {
        harness::Outcome r = harness::run(dir, keys, dir, "--vram '" + dir + "/vram' " + extra);
        log = r.log;
        return r.status;
    }
    // The log's events without their frame numbers, from the gallery's first
    // event on: the splash and intro page come before it.
    std::vector<std::string> events(bool with_dac = false) const {
        std::vector<std::string> out;
        int modes = 0;
        for (const std::string& line : log) {
            std::string event = line.substr(line.find(' ') + 1);
            if (event.rfind("mode", 0) == 0) modes++;
            if (modes < 3 && event.rfind("end", 0) != 0) continue;  // splash mode 13, intro mode 3
            if (!with_dac && event.rfind("dac", 0) == 0) continue;
            out.push_back(event);
        }
        return out;
    }
    std::vector<std::string> opens() const {
        std::vector<std::string> out;
        for (const std::string& e : events()) {
            if (e.rfind("open plate", 0) == 0) out.push_back(e);
        }
        return out;
    }
    Bytes vram() const {
        std::string v = slurp(dir + "/vram");
        return Bytes(v.begin(), v.end());
    }

    harness::Scratch scratch{"gallery"};
    const std::string dir = scratch.path;
    std::vector<std::string> log;
};

TEST_F(BundledPackageGallery, EntriesShowTheirPicturesInOrderAndNeverPictureThree) {
    std::string keys = kToGallery;
    for (int k = 1; k <= 9; k++) keys += "Down Enter x ";
    ASSERT_EQ(run(keys + "Esc Esc"), 0);
    std::vector<std::string> expect;
    for (int n : {1, 2, 4, 7, 8, 10, 5, 9, 6}) expect.push_back("open plate" + std::to_string(n) + ".pic binary ok");
    EXPECT_EQ(opens(), expect);
}

TEST_F(BundledPackageGallery, PictureIsDecodedIntoTheScreenAndFadedIn) {
    // The script ends at the picture's key wait: the dumps show it.
    ASSERT_EQ(run(kToGallery + "Down Down Down Enter"), 100);
    EXPECT_EQ(events(), (std::vector<std::string>{"mode 13", "open plate4.pic binary ok", "end 100"}));
    Bytes screen = vram();
    ASSERT_EQ(screen.size(), 65536u);
    EXPECT_EQ(Bytes(screen.begin(), screen.begin() + 64000), plate(4).pixels);
    // Black first, then 32 fade steps on consecutive frames, the last at 31/32.
    std::vector<std::string> dac;
    for (const std::string& e : events(true)) {
        if (e.rfind("dac", 0) == 0) dac.push_back(e);
    }
    ASSERT_EQ(dac.size(), 33u);
    EXPECT_EQ(dac[0], "dac 0 256 " + std::string(1536, '0'));
    EXPECT_EQ(dac[32], "dac 0 256 " + faded(4, 31));
}

TEST_F(BundledPackageGallery, EntryZeroShowsAnEmptyScreenAndWaitsForAKey) {
    ASSERT_EQ(run(kToGallery + "Enter"), 100);
    EXPECT_EQ(events(), (std::vector<std::string>{"mode 13", "end 100"}));
    EXPECT_EQ(vram(), Bytes(65536, 0));
}

TEST_F(BundledPackageGallery, BackFadesInAndOutAtOnceAndLeaves) {
    // Up from entry 0 is Back. It waits for no key, so Esc reaches the main
    // menu and ends the program.
    ASSERT_EQ(run(kToGallery + "Up Enter Esc"), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"mode 13", "mode 3", "mode 3", "end 0"}));
    size_t fades = 0;
    for (const std::string& e : events(true)) fades += e.rfind("dac", 0) == 0;
    EXPECT_EQ(fades, 1 + 32 + 32 + 32u);  // black, in, out; then the exit fade
}

TEST_F(BundledPackageGallery, EscapeLeavesWithoutAModeSwitch) {
    ASSERT_EQ(run(kToGallery + "Esc"), 100);
    EXPECT_EQ(events(), (std::vector<std::string>{"end 100"}));
    // Back in the main menu, entry 4 (row 14) is highlighted again.
    std::string attrs = slurp(dir + "/attrs");
    EXPECT_EQ(attrs.substr(13 * 161 + 19 * 2, 2), "0E");
}

TEST_F(BundledPackageGallery, ComesBackToItsMenuWithTheEntryStillHighlighted) {
    ASSERT_EQ(run(kToGallery + "Down Down Enter x"), 100);
    EXPECT_EQ(events(), (std::vector<std::string>{"mode 13", "open plate2.pic binary ok", "mode 3", "end 100"}));
    std::istringstream text(slurp(dir + "/text"));
    std::vector<std::string> rows;
    for (std::string row; std::getline(text, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 25u);
    for (int k = 1; k <= 10; k++) EXPECT_NE(rows[size_t(9 + k)].find(utf8(bundledLabels("images")[k])), std::string::npos) << k;
    std::string attrs = slurp(dir + "/attrs");
    EXPECT_EQ(attrs.substr(10 * 161 + 19 * 2, 2), "0F");  // entry 1, row 11
    EXPECT_EQ(attrs.substr(11 * 161 + 19 * 2, 2), "0E");  // entry 2, row 12
}

TEST_F(BundledPackageGallery, ArrowKeyAtAPictureLeavesItsScanCodeToTheMenu) {
    // Up ends the wait with its first character; its scan code 72 moves
    // nothing, so Enter shows picture 1 again.
    ASSERT_EQ(run(kToGallery + "Down Enter Up Enter x Esc Esc"), 0);
    EXPECT_EQ(opens(), (std::vector<std::string>{"open plate1.pic binary ok", "open plate1.pic binary ok"}));
}

TEST_F(BundledPackageGallery, MissingPictureShowsAnEmptyScreenInThePreviousColours) {
    ASSERT_EQ(std::remove((dir + "/plate2.pic").c_str()), 0);
    ASSERT_EQ(run(kToGallery + "Down Enter x Down Enter"), 100);
    EXPECT_EQ(opens(), (std::vector<std::string>{"open plate1.pic binary ok", "open plate2.pic binary fail"}));
    EXPECT_EQ(vram(), Bytes(65536, 0));
    EXPECT_EQ(log[log.size() - 2].substr(log[log.size() - 2].find("dac")), "dac 0 256 " + faded(1, 31));
}

TEST_F(BundledPackageGallery, ExitFadeStartsFromTheLastPicturesPalette) {
    ASSERT_EQ(run(kToGallery + "Down Enter x Esc Esc"), 0);
    std::vector<std::string> after;  // the loads after the gallery's return to text mode
    bool back = false;
    for (const std::string& e : events(true)) {
        if (e == "mode 3") back = true;
        else if (back && e.rfind("dac", 0) == 0) after.push_back(e);
    }
    ASSERT_EQ(after.size(), 32u);
    EXPECT_EQ(after[0], "dac 0 256 " + faded(1, 31));
}

// The pool and the decoder's tables do not fit in this heap together: the
// gallery works because it releases the pool, and documents open after it
// because it takes the pool back.
TEST_F(BundledPackageGallery, PoolIsReleasedForThePicturesAndRestoredAfter) {
    const std::string heap = "--heap " + std::to_string(kPoolHeap + kTablesHeap - 1);
    ASSERT_EQ(run(kToGallery + "Down Enter x Esc Up Up Up Enter", heap), 100);
    EXPECT_EQ(opens(), (std::vector<std::string>{"open plate1.pic binary ok"}));
    EXPECT_EQ(events().back(), "end 100");
    std::string logText;
    for (const std::string& line : log) logText += line + "\n";
    EXPECT_NE(logText.find("open intro.txt text ok"), std::string::npos);
    EXPECT_NE(slurp(dir + "/text").find("The first line of the first document."), std::string::npos);
    Bytes screen = vram();
    EXPECT_EQ(Bytes(screen.begin(), screen.begin() + 64000), plate(1).pixels);
}

}  // namespace
