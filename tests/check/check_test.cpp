// SPDX-License-Identifier: MIT
// readfile-check: each kind of problem in a small package of its own, named
// with its file and line; the command's form and statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tools/check/check.h"
#include "tools/gif/gifwrite.h"

namespace {

// Runs the package checker over small packages written to a scratch folder, by direct call and as
// a command. The fixture builds one good package per test, and a test then spoils, adds or removes
// a file and compares the messages, each put in the form FILE:LINE by checkLine. The expected line
// numbers depend on the exact text of the manifest and the documents made here, so a change to
// either moves them. Files are written in binary, so line ends and control bytes reach the checker
// as given.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A picture the reader shows, 320 x 200, as bytes.
std::string goodPicture(const std::string& dir) {
    // One colour index throughout and 768 palette bytes, which is 256 entries of three; the byte
    // offsets patched further down count on a table of that size.
    std::vector<uint8_t> pixels(320 * 200, 1);
    std::vector<uint8_t> palette(768, 20);
    EXPECT_EQ(writeGif(dir + "/made.gif", pixels.data(), 320, 200, palette.data()), "");
    std::ifstream in(dir + "/made.gif", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove((dir + "/made.gif").c_str());
    return bytes;
}

std::string document(int lines) {
    std::string text;
    for (int k = 0; k < lines; k++) text += "A line of the document.\r\n";
    return text;
}

const std::string kManifest =
    "[package]\n"
    "splash = splash.gif\n"
    "intro = quote.txt\n"
    "[menu main]\n"
    "doc = A | a.txt\n"
    "gallery = G | g\n"
    "quit = Q\n"
    "[gallery g]\n"
    "picture = P | p.pic\n"
    "back = B\n";

struct Problem {
    const char* what;
    std::string file, bytes;  // what the good package gets instead
    std::string at;           // FILE:LINE: error|warning, within the folder
    // A fragment looked for anywhere in the message line, not the whole wording.
    const char* says;
};

// Works on a copy, so the good picture stays whole; `at` must lie within it. In a GIF with 256
// colours the table fills bytes 13 to 780 and the image descriptor starts at 781. Its width is at
// 786, low byte first: 320 is 40h 01h, and 80h in place of 40h makes it 0180h, or 384.
std::string patched(std::string bytes, size_t at, uint8_t value) {
    bytes[at] = char(value);
    return bytes;
}

class Check : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, as makePackage writes these bytes into the package.
        picture = goodPicture(work.path);
        makePackage(work.path + "/pkg");
    }
    // A good package in a new folder `d`, which becomes `dir`.
    void makePackage(const std::string& d) {
        dir = d;
        // Fails on a folder that exists, so each call needs a new name. The assertion leaves only
        // this function; the calling test goes on.
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        writeFile(dir + "/package.ini", kManifest);
        writeFile(dir + "/splash.gif", picture);
        // The manifest says p.pic. A test that spoils the picture has to write P.PIC, or it would
        // add a second file where case counts.
        writeFile(dir + "/P.PIC", picture);  // any case
        writeFile(dir + "/quote.txt", "A quotation.\r\n");
        writeFile(dir + "/a.txt", document(40));
    }
    std::vector<CheckMessage> check() {
        std::vector<CheckMessage> out;
        checkPackage(dir, out);
        return out;
    }
    harness::Scratch work{"check"};
    std::string dir, picture;
};

TEST_F(Check, AGoodPackageHasNothingToSay) {
    writeFile(dir + "/a.txt", document(40) + "\x1A");  // the end-of-file byte DOS editors write
    std::vector<CheckMessage> out = check();
    // One failure per message, so a broken run shows them all and not just a count.
    for (const auto& m : out) ADD_FAILURE() << checkLine(m);
}

TEST_F(Check, EachKindOfProblemWithItsPlace) {
    const std::string good = picture;
    const Problem problems[] = {
        {"a manifest fault", "package.ini", kManifest + "colour = red\n", "package.ini:11: error", "unknown key"},
        {"a section no entry opens", "package.ini", kManifest + "[menu x]\nback = B\n", "package.ini:11: warning", "no entry opens"},
        {"a missing document", "package.ini", kManifest + "[menu x]\ndoc = E | eddystone.txt\nback = B\n", "package.ini:12: error",
         "EDDYSTON.TXT"},
        {"two names, one DOS name", "package.ini",
         "[menu main]\ndoc = A | a.txt\ndoc = B | lighthouse-one.txt\ndoc = C | lighthouse-two.txt\nquit = Q\n",
         "package.ini:4: error", "both the DOS name LIGHTHOU.TXT"},
        {"LF line ends", "a.txt", "one\ntwo\n", "a.txt:1: error", "LF alone"},
        {"a line past 80 columns", "a.txt", document(3) + std::string(81, 'x') + "\r\n", "a.txt:4: error", "81 columns"},
        {"a line past 78 columns", "a.txt", document(3) + std::string(79, 'x') + "\r\n", "a.txt:4: warning", "79 columns"},
        {"more lines than the pool", "a.txt", document(560), "a.txt:551: error", "line pool holds 550"},
        {"a control byte", "a.txt", "tab\there\r\n", "a.txt:1: error", "control glyph"},
        {"text after a 1Ah byte", "a.txt", document(40) + "\x1A" + "more\r\n", "a.txt:41: warning", "1Ah byte"},
        {"a small colour table", "P.PIC", patched(good, 10, 0x83), "P.PIC:1: error", "colour table of 16 entries"},
        {"an extension block", "P.PIC", patched(good, 781, 0x21), "P.PIC:1: error", "extension block"},
        {"interlaced rows", "P.PIC", patched(good, 790, 0x40), "P.PIC:1: error", "interlaced"},
        {"a picture too wide", "splash.gif", patched(good, 786, 0x80), "splash.gif:1: error", "384 x 200"},
        {"not a GIF", "P.PIC", "PNG", "P.PIC:1: error", "not a GIF"},
        {"an intro page too long", "quote.txt", document(14), "quote.txt:14: warning", "13 lines"},
        {"a file no entry uses", "extra.txt", "x\r\n", "extra.txt:1: warning", "no entry"},
        {"a long name", "lighthouse.txt", "x\r\n", "lighthouse.txt:1: warning", "long name"},
        {"two names DOS takes for one", "A.TXT", document(40), "a.txt:1: warning", "same DOS name"},
    };
    int n = 0;
    for (const Problem& p : problems) {
        // A fresh package for each row keeps one problem's files out of the next; the numbers
        // start at 1, as SetUp has taken plain "pkg".
        makePackage(work.path + "/pkg" + std::to_string(++n));
        writeFile(dir + "/" + p.file, p.bytes);
        std::string all;
        bool found = false;
        for (const auto& m : check()) {
            const std::string line = checkLine(m);
            all += line + "\n";
            // rfind from position 0 is a test for a prefix. Other messages may stand beside the
            // wanted one, since a replaced manifest can leave files of the good package unused.
            if (line.rfind(dir + "/" + p.at + ": ", 0) == 0 && line.find(p.says) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << p.what << ": wanted " << p.at << " ... " << p.says << "\n" << all;
    }
}

// A long name in the manifest and in the folder: DOS never sees the file.
TEST_F(Check, ALongNameIsMissingAndSaysWhy) {
    writeFile(dir + "/package.ini", "[menu main]\ndoc = A | eddystone-light.txt\nquit = Q\n");
    writeFile(dir + "/eddystone-light.txt", document(40));
    std::vector<std::string> lines;
    for (const auto& m : check()) lines.push_back(checkLine(m));
    // Stops the test here, before lines[0] is read from an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], dir + "/package.ini:2: error: 'eddystone-light.txt' is missing: the reader opens EDDYSTON.TXT (in any "
                              "case), which the folder does not hold; its 'eddystone-light.txt' is a long name, which DOS never sees");
}

struct Ran {
    int status;
    std::string out;
};

// The arguments go to the shell as they are, so callers quote their paths. Error output is merged
// in and can be matched too.
Ran runCheck(const std::string& args) {
    FILE* p = popen((std::string("'") + CHECK + "' " + args + " 2>&1").c_str(), "r");
    Ran r{-1, ""};
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    // pclose gives a wait status, not the exit code. A command ended by a signal becomes -1, which
    // matches no status expected here.
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST_F(Check, TheCommandsFormAndStatuses) {
    Ran good = runCheck("'" + dir + "'");
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(good.out, "readfile-check: " + dir + ": 0 errors, 0 warnings\n");

    writeFile(dir + "/a.txt", document(3) + std::string(79, 'x') + "\r\n");
    Ran warned = runCheck("'" + dir + "'");
    EXPECT_EQ(warned.status, 0) << warned.out;  // warnings allowed

    // The 79-column line is still in a.txt, so the summary below counts one warning beside the new
    // error.
    std::remove((dir + "/quote.txt").c_str());
    Ran bad = runCheck("'" + dir + "'");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find(dir + "/package.ini:3: error: 'quote.txt' is missing"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find(": 1 error, 1 warning\n"), std::string::npos) << bad.out;

    // A wrong call has a status apart from 1, which means errors in the package: an unknown
    // option, two folders, or a file where the folder belongs.
    EXPECT_EQ(runCheck("--bogus").status, 64);
    EXPECT_EQ(runCheck("'" + dir + "' '" + dir + "'").status, 64);
    EXPECT_EQ(runCheck("'" + dir + "/a.txt'").status, 64);
    EXPECT_EQ(runCheck("--help").status, 0);
    // Only the start is compared, so a new version number does not break the test.
    EXPECT_EQ(runCheck("--version").out.rfind("readfile-check ", 0), 0u);
}

// The bundled package as it ships: nothing to say.
TEST(BundledPackage, ChecksClean) {
    Ran r = runCheck(PACKAGE);
    EXPECT_EQ(r.status, 0) << r.out;
    // Status 0 also covers warnings, so the summary has to be read as well.
    EXPECT_NE(r.out.find(": 0 errors, 0 warnings"), std::string::npos) << r.out;
}

}  // namespace
