// SPDX-License-Identifier: MIT
// The line pool and its loader: the byte rules of a load, the limits, what a
// load leaves of the previous document, and a pool the heap could not fill.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "list/list.h"
#include "pc/host.h"
#include "tests/support/scratch.h"

namespace {

using Lines = std::vector<std::string>;

std::string repeat(const std::string& unit, int times) {
    std::string s;
    for (int k = 0; k < times; k++) s += unit;
    return s;
}

// Bytes 1, 2, 3 ... of a line, each a letter that tells its position mod 26.
std::string numbered(int from, int to) {
    std::string s;
    for (int k = from; k <= to; k++) s += char('a' + (k - 1) % 26);
    return s;
}

std::string document(int lines) {
    std::string s;
    for (int k = 0; k < lines; k++) s += "line " + std::to_string(k) + "\r\n";
    return s;
}

class Pool : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        ASSERT_FALSE(dir.path.empty());  // documents open from the current directory
        load_filebuf();
    }
    void TearDown() override { Free_file(); }

    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static Lines pool(int from, int to) {
        Lines out;
        for (int k = from; k < to; k++) out.push_back(filebuf[k]);
        return out;
    }

    harness::ScratchCwd dir{"pool"};
};

TEST_F(Pool, LoaderByteRules) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"empty file", "", {}},
        {"only carriage returns", "\r\r\r", {}},
        {"only NULs", "\0\0\0"s, {}},
        {"no newline at all", "abc def", {}},
        {"CR LF line ends", "abc\r\ndef\r\n", {"abc\n", "def\n"}},
        {"a lone CR disappears", "ab\rc\n", {"abc\n"}},
        {"1Ah ends the file, mid-line text lost", "one\ntw\x1Ao\nthree\n", {"one\n"}},
        {"two newlines in a row", "a\n\nb\n", {"a\n", "\n", "b\n"}},
        {"unterminated last line", "a\nbc", {"a\n"}},
        {"tabs and control bytes kept", "\t\x07\x08\xFF\n", {"\t\x07\x08\xFF\n"}},
        {"84 bytes stored whole", numbered(1, 84) + "\n", {numbered(1, 84) + "\n"}},
        {"85 bytes cut to 84", numbered(1, 85) + "\n", {numbered(1, 84) + "\n"}},
        {"86 bytes: cut, the newline alone follows", numbered(1, 86) + "\n", {numbered(1, 84) + "\n", "\n"}},
        {"200 bytes: three lines, bytes 85, 86, 171, 172 lost",
         numbered(1, 200) + "\n",
         {numbered(1, 84) + "\n", numbered(87, 170) + "\n", numbered(173, 200) + "\n"}},
        {"NULs do not count toward the cut", repeat("abcdefgh\0"s, 10) + "abcd\n",
         {repeat("abcdefgh", 10) + "abcd\n"}},
        {"CRs do not count toward the cut", repeat("abcd\r", 21) + "\n", {repeat("abcd", 21) + "\n"}},
    };
    for (const Case& c : cases) {
        write("doc.txt", c.bytes);
        EXPECT_EQ(Getfile(filebuf, "doc.txt"), int16_t(c.lines.size())) << c.what;
        EXPECT_EQ(pool(0, int(c.lines.size())), c.lines) << c.what;
    }
}

TEST_F(Pool, NoLineEverExceedsItsBuffer) {
    std::string bytes;
    for (int len = 80; len < 180; len++) bytes += numbered(1, len) + "\n";
    write("doc.txt", bytes);
    int16_t n = Getfile(filebuf, "doc.txt");
    ASSERT_GT(n, 100);
    for (int k = 0; k < n; k++) {
        std::string line = filebuf[k];
        EXPECT_LE(line.size(), 85u) << k;
        EXPECT_EQ(line.back(), '\n') << k;
    }
}

TEST_F(Pool, LongDocumentsStopAt550Lines) {
    write("long.txt", document(600));
    EXPECT_EQ(Getfile(filebuf, "long.txt"), 550);
    EXPECT_STREQ(filebuf[0], "line 0\n");
    EXPECT_STREQ(filebuf[549], "line 549\n");
}

// The loader reads at most 1 MiB: a full pool of the longest lines with
// NUL and CR bytes between them loads whole, and a sparse file of 8 GiB of
// NULs loads as nothing at once instead of holding the program.
TEST_F(Pool, TheLoaderReadsAtMostOneMebibyte) {
    std::string padded;
    for (int k = 0; k < 550; k++) padded += std::string(900, '\0') + numbered(1, 84) + std::string(900, '\r') + "\n";
    ASSERT_LT(padded.size(), size_t(1) << 20);
    write("padded.txt", padded);
    EXPECT_EQ(Getfile(filebuf, "padded.txt"), 550);
    EXPECT_EQ(std::string(filebuf[549]), numbered(1, 84) + "\n");

    write("late.txt", std::string((1 << 20) + 1, '\0') + "late\n");
    EXPECT_EQ(Getfile(filebuf, "late.txt"), 0);

    write("sparse.txt", "");
    ASSERT_EQ(truncate("sparse.txt", 8LL << 30), 0);
    EXPECT_EQ(Getfile(filebuf, "sparse.txt"), 0);
}

TEST_F(Pool, ALoadOverwritesOnlyItsOwnLines) {
    write("first.txt", document(100));
    write("second.txt", "new 0\nnew 1\n");
    ASSERT_EQ(Getfile(filebuf, "first.txt"), 100);
    EXPECT_EQ(Getfile(filebuf, "second.txt"), 2);
    EXPECT_EQ(pool(0, 4), (Lines{"new 0\n", "new 1\n", "line 2\n", "line 3\n"}));
    EXPECT_STREQ(filebuf[99], "line 99\n");

    // A missing file is an empty document and changes no line.
    EXPECT_EQ(Getfile(filebuf, "missing.txt"), 0);
    EXPECT_EQ(pool(0, 3), (Lines{"new 0\n", "new 1\n", "line 2\n"}));

    // Names open as DOS would: any letter case, a long stem shortened.
    write("longname.txt", "short\n");
    EXPECT_EQ(Getfile(filebuf, "LONGNAMEISLONG.TXT"), 1);
    EXPECT_STREQ(filebuf[0], "short\n");
}

TEST_F(Pool, InitfilebufEmptiesEveryLine) {
    write("doc.txt", document(550));
    ASSERT_EQ(Getfile(filebuf, "doc.txt"), 550);
    initfilebuf(filebuf);
    for (int k = 0; k < 550; k++) EXPECT_STREQ(filebuf[k], "") << k;
}

// Each 86-byte buffer costs 88 bytes of the near heap.
TEST_F(Pool, AHeapTooSmallForThePoolShortensEveryDocument) {
    EXPECT_EQ(pcHeapUsed(), 550u * 88);
    Free_file();
    EXPECT_EQ(pcHeapUsed(), 0u);
    write("long.txt", document(600));
    EXPECT_EQ(Getfile(filebuf, "long.txt"), 0);  // a released pool stores nothing

    pcSetHeapCapacity(100 * 88 + 87);
    load_filebuf();
    EXPECT_NE(filebuf[99], nullptr);
    EXPECT_EQ(filebuf[100], nullptr);
    EXPECT_EQ(Getfile(filebuf, "long.txt"), 100);
    EXPECT_STREQ(filebuf[99], "line 99\n");
    initfilebuf(filebuf);  // skips the entries without a buffer
    EXPECT_STREQ(filebuf[99], "");
}

}  // namespace
