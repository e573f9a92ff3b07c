// SPDX-License-Identifier: MIT
// The crunch tool: what it writes decodes to the screen it was given, and no
// longer than the stream the program was built with.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "pc/host.h"
#include "uncrunch/crunch.h"
#include "uncrunch/uncrunch.h"

namespace {

struct Screen {
    uint8_t cells[CRUNCH_CELLS * 2];
};

// What a stream paints over a text page of blanks in attribute 07h.
Screen paint(const std::vector<uint8_t>& stream) {
    pcReset();
    UNCRUNCH(stream.data(), uint16_t(stream.size()), pcTextMem);
    Screen s;
    std::memcpy(s.cells, pcTextMem, sizeof s.cells);
    return s;
}

void expectSameScreen(const Screen& want, const Screen& got) {
    for (int k = 0; k < CRUNCH_CELLS; k++) {
        ASSERT_TRUE(want.cells[k * 2] == got.cells[k * 2] && want.cells[k * 2 + 1] == got.cells[k * 2 + 1])
            << "row " << k / 80 + 1 << ", column " << k % 80 + 1;
    }
}

TEST(Crunch, TitleScreenComesBackShorter) {
    Screen title = paint(std::vector<uint8_t>(IMAGEDATA, IMAGEDATA + IMAGEDATA_LENGTH));
    std::vector<uint8_t> stream = crunchScreen(title.cells, 0x07);
    EXPECT_LE(stream.size(), size_t(IMAGEDATA_LENGTH));
    expectSameScreen(title, paint(stream));
}

TEST(Crunch, RandomScreensRoundTrip) {
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 200; trial++) {
        Screen s;
        // Few distinct values, so that runs, wrapping full rows and
        // attribute changes of every kind all occur.
        uint8_t chars[] = {0x20, 0x20, 'a', 0xDB, 0x00, 0x1A, 0x18};
        uint8_t attrs[] = {0x07, 0x07, 0x1F, 0x9F, 0x20, 0x00};
        int runLength = 1 + int(rng() % 300);
        uint8_t ch = 0x20, at = 0x07;
        for (int k = 0; k < CRUNCH_CELLS; k++) {
            if (--runLength == 0) {
                runLength = 1 + int(rng() % 300);
                ch = chars[rng() % sizeof chars];
                at = attrs[rng() % sizeof attrs];
            }
            s.cells[k * 2] = ch;
            s.cells[k * 2 + 1] = at;
        }
        expectSameScreen(s, paint(crunchScreen(s.cells, 0x07)));
    }
}

TEST(Crunch, ToolWritesAnArrayFromHarnessDumps) {
    Screen title = paint(std::vector<uint8_t>(IMAGEDATA, IMAGEDATA + IMAGEDATA_LENGTH));
    std::string dir = ::testing::TempDir();
    std::string tool = CRUNCH_TOOL;
    ASSERT_EQ(std::system((tool + " --unpack --text " + dir + "/screen.txt --attrs " + dir + "/screen.hex").c_str()), 0);
    std::string out = dir + "/title.cpp";
    std::string cmd = std::string(CRUNCH_TOOL) + " --text " + dir + "/screen.txt --attrs " + dir +
                      "/screen.hex --name TITLE -o " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    std::stringstream source;
    source << in.rdbuf();
    std::string code = source.str();
    EXPECT_NE(code.find("const uint8_t TITLE[] = {"), std::string::npos);
    std::vector<uint8_t> stream;
    std::regex byte("0x([0-9A-F]{2}),");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), byte); it != std::sregex_iterator(); ++it) {
        stream.push_back(uint8_t(std::stoul((*it)[1], nullptr, 16)));
    }
    EXPECT_NE(code.find("TITLE_LENGTH = " + std::to_string(stream.size())), std::string::npos);
    expectSameScreen(title, paint(stream));
    // It is a source file of its own.
    EXPECT_EQ(std::system((std::string(CXX_COMPILER) + " -std=c++20 -fsyntax-only -x c++ " + out).c_str()), 0);

    // Bad input is named, and nothing is written.
    EXPECT_NE(std::system((std::string(CRUNCH_TOOL) + " --text /nonexistent --attrs x 2>/dev/null").c_str()), 0);
}

}  // namespace
