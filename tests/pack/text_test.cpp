// SPDX-License-Identifier: MIT
// Authors' UTF-8 text made into code page 437 lines that fit the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/pack/text.h"

namespace {

// An error marks the test as failed but does not stop it, so the caller still gets whatever lines
// there are to compare.
std::vector<std::string> convert(const std::string& text, int width = kDocumentWidth) {
    Document doc;
    EXPECT_TRUE(convertDocument(text, width, doc).empty()) << text;
    return doc.lines;
}

TEST(PackText, CharactersBecomeCodePage437OrTheirUsualEquivalents) {
    struct Case {
        const char* utf8;
        const char* cp437;
        int replaced;
    } cases[] = {
        {"plain ASCII", "plain ASCII", 0},
        {"La Coru\u00f1a, L\u00e9vy, Poincar\u00e9", "La Coru\xa4" "a, L\x82vy, Poincar\x82", 0},
        {"\u00bd \u03c0 \u2264 \u00ab\u00bb \u2591", "\xab \xe3 \xf3 \xae\xaf \xb0", 0},
        {"1872\u20131990 \u2014 so", "1872-1990 -- so", 2},
        {"\u2018single\u2019 \u201cdouble\u201d \u201elow\u201c", "'single' \"double\" \"low\"", 6},
        {"and so\u2026", "and so...", 1},
        {"no\u00a0break\u202fthin\u2009space", "no break thin space", 3},
        {"soft\u00adhy\u200bphen", "softhyphen", 2},
        {"\u2022 item", "\xf9 item", 1},
        {"\ttab\tbed", "        tab     bed", 0},
    };
    for (const Case& c : cases) {
        Document doc;
        ASSERT_TRUE(convertDocument(c.utf8, kDocumentWidth, doc).empty()) << c.utf8;
        // Stops here when the count is wrong, since lines[0] is read next.
        ASSERT_EQ(doc.lines.size(), 1u) << c.utf8;
        EXPECT_EQ(doc.lines[0], c.cp437) << c.utf8;
        EXPECT_EQ(doc.replaced, c.replaced) << c.utf8;
    }
}

TEST(PackText, WhatHasNoPlaceIsNamedByLineAndColumn) {
    struct Case {
        const char* utf8;
        int line, column;
        const char* what;
    } cases[] = {
        {"price: 5 \u20ac", 1, 10, "'\u20ac' (U+20AC) is not in code page 437"},
        {"ok\n\u00e9t\u00e9 \u65e5", 2, 5, "U+65E5"},
        {"ok\r\nbell \a", 2, 6, "a control character, U+0007"},
        {"end \x1a of file", 1, 5, "U+001A"},
        {"Latin-1 caf\xe9", 1, 12, "not UTF-8: a byte E9h"},
        {"cut short \xe2\x80", 1, 11, "not UTF-8"},
    };
    for (const Case& c : cases) {
        Document doc;
        std::vector<TextError> errors = convertDocument(c.utf8, kDocumentWidth, doc);
        // The first error is read next, so an empty list must end the test here. Further errors in
        // a case are not looked at.
        ASSERT_FALSE(errors.empty()) << c.utf8;
        EXPECT_EQ(errors[0].line, c.line) << c.utf8;
        EXPECT_EQ(errors[0].column, c.column) << c.utf8;
        EXPECT_NE(errors[0].what.find(c.what), std::string::npos) << errors[0].what;
    }
    // A file full of them says so in a bounded number of lines.
    Document doc;
    std::vector<TextError> errors = convertDocument(std::string(5000, '\x01'), kDocumentWidth, doc);
    // Twenty errors are listed one by one and a last entry counts the rest: 5000 - 20 = 4980.
    ASSERT_EQ(errors.size(), 21u);
    EXPECT_NE(errors.back().what.find("4980 more"), std::string::npos);
}

TEST(PackText, LinesEndInCrLfWhateverTheyEndedIn) {
    Document doc;
    ASSERT_TRUE(convertDocument("\xEF\xBB\xBFone\ntwo\r\n\nlast", kDocumentWidth, doc).empty());
    EXPECT_EQ(doc.lines, (std::vector<std::string>{"one", "two", "", "last"}));
    // The ends after "one" and after the empty line are bare line feeds. "two" has its carriage
    // return already, and "last" has no end to count. The byte order mark does not reach the first
    // line.
    EXPECT_EQ(doc.lfEnds, 2);
    EXPECT_EQ(dosText(doc.lines), "one\r\ntwo\r\n\r\nlast\r\n");
}

// The width is 10 here. "one two three" would take 13 columns, so the break falls after "two", and
// "three four" fills the line exactly.
TEST(PackText, LongLinesWrapAtWordBoundaries) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"short   ", {"short   "}},                                    // kept as it is, blanks and all
        {"exactly ten", {"exactly", "ten"}},                             // 11 columns
        {"exactly te", {"exactly te"}},                                  // 10 fit
        {"one two three four", {"one two", "three four"}},
        {"  indented paragraph", {"  indented", "paragraph"}},
        {"abcdefghijklmnop qr", {"abcdefghij", "klmnop qr"}},            // a word longer than a line is cut
        {"wide     gap     here", {"wide", "gap", "here"}},              // no blanks at either end of a break
        {"keep\u00a0these\u00a0together x", {"keep these", "together x"}},  // longer than a line: cut
        {"no\u00a0break here and", {"no break", "here and"}},
        {"               ", {""}},                                        // only blanks
        {"trailing blanks go      ", {"trailing", "blanks go"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert(c.text, 10), c.lines) << c.text;
    }
    // At the real width nothing ends past column 78, and nothing is lost.
    std::string paragraph;
    for (int k = 0; k < 100; k++) paragraph += "word" + std::to_string(k) + " ";
    Document doc;
    ASSERT_TRUE(convertDocument(paragraph, kDocumentWidth, doc).empty());
    // Counts the source lines that had to be wrapped, not the lines that came of it.
    EXPECT_EQ(doc.wrapped, 1);
    std::string back;
    for (const std::string& line : doc.lines) {
        EXPECT_LE(line.size(), 78u);
        // Filled as far as they go, the hundred words come out even at 78 columns: twelve on the
        // first line, 73 columns, then eight lines of eleven, 76 columns each. So the last line
        // passes the lower bound too.
        EXPECT_GT(line.size(), 70u - 8u);
        // One blank after each line stands for the one lost at the break, and for the one that
        // ended the paragraph.
        back += line + " ";
    }
    EXPECT_EQ(back, paragraph);
}

TEST(PackText, LongDocumentsSplitAtABlankLineInEachPartsSecondHalf) {
    // A blankAt of -1 matches no k, so the document has no blank line at all.
    auto lines = [](int n, int blankAt) {
        std::vector<std::string> v;
        for (int k = 0; k < n; k++) v.push_back(k == blankAt ? "" : "line " + std::to_string(k));
        return v;
    };
    EXPECT_EQ(splitParts(lines(10, -1), 10).size(), 1u);
    // An empty document still makes one part, so a caller can count on having a first one.
    EXPECT_EQ(splitParts({}, 10).size(), 1u);

    auto hard = splitParts(lines(25, -1), 10);  // no blank line: cut at the limit
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_EQ(hard[0].size(), 10u);
    EXPECT_EQ(hard[2].size(), 5u);
    EXPECT_EQ(hard[1][0], "line 10");

    auto soft = splitParts(lines(15, 6), 10);  // the blank line ends the first part
    ASSERT_EQ(soft.size(), 2u);
    EXPECT_EQ(soft[0].size(), 7u);
    EXPECT_EQ(soft[1][0], "line 7");

    auto early = splitParts(lines(15, 2), 10);  // too early to end a part on
    // Ending at the blank line would leave a part of three lines out of a possible ten, so the
    // limit decides.
    EXPECT_EQ(early[0].size(), 10u);
}

TEST(PackText, ReplacingInAManifestLeavesOtherCharactersAlone) {
    int count = 0;
    EXPECT_EQ(replaceCommon("title = Fractals \u2014 \u201cLa Coru\u00f1a\u201d \u65e5 \xff", &count),
              "title = Fractals -- \"La Coru\u00f1a\" \u65e5 \xff");
    EXPECT_EQ(count, 3);
}

}  // namespace
