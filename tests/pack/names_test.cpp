// SPDX-License-Identifier: MIT
// Long file names made into distinct DOS names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/pack/names.h"

namespace {

// The stems come back in the order of the requests, and a request adds one name per extension, so
// one request can fill several places of the result: {"ifs.md", {"pt1", "pt2"}} gives "ifs1.pt1"
// and then "ifs1.pt2".
std::vector<std::string> names(const std::vector<NameRequest>& requests, std::vector<std::string> taken = {}) {
    std::vector<std::string> stems = dosStems(requests, taken);
    std::vector<std::string> out;
    for (size_t k = 0; k < requests.size(); k++) {
        for (const std::string& e : requests[k].extensions) out.push_back(dosFileName(stems[k], e));
    }
    return out;
}

using Names = std::vector<std::string>;

// The order of the requests matters: "ifs.pt2" comes first and keeps its name, so the document
// after it moves both its parts to the stem "ifs1", although "ifs.pt1" was free.
TEST(PackNames, EachFileGetsADistinctDosName) {
    struct Case {
        const char* what;
        std::vector<NameRequest> requests;
        Names expected;
    } cases[] = {
        {"short names stay, in lower case",
         {{"monster.txt", {"txt"}}, {"Cantor.TXT", {"txt"}}, {"plate_1.pic", {"pic"}}},
         {"monster.txt", "cantor.txt", "plate_1.pic"}},
        {"long names shorten as DOS would when that is enough",
         {{"coastline.txt", {"txt"}}, {"The Monster of 1872.txt", {"txt"}}},
         {"coastlin.txt", "themonst.txt"}},
        {"names that shorten alike are told apart by their words",
         {{"lighthouse-eddystone.txt", {"txt"}}, {"lighthouse-hercules.txt", {"txt"}}},
         {"ligheddy.txt", "lighherc.txt"}},
        {"a name alike in its words too gets a number",
         {{"Chapter one.txt", {"txt"}}, {"chapter-one.txt", {"txt"}}, {"chapterone.txt", {"txt"}}},
         {"chapter1.txt", "chapter2.txt", "chapter3.txt"}},
        {"numbers at the end are words of their own",
         {{"Chapter 10.txt", {"txt"}}, {"Chapter 11.txt", {"txt"}}},
         {"chapte10.txt", "chapte11.txt"}},
        {"one stem may serve two extensions",
         {{"cantor.txt", {"txt"}}, {"cantor.png", {"gif"}}},
         {"cantor.txt", "cantor.gif"}},
        {"a split document needs all its parts free; the first keeps its own name",
         {{"ifs.pt2", {"pt2"}}, {"ifs.md", {"pt1", "pt2"}}},
         {"ifs.pt2", "ifs1.pt1", "ifs1.pt2"}},
        {"accents fold, other scripts and signs go",
         {{"Caf\u00e9 \u00e0 Coru\u00f1a.txt", {"txt"}}, {"\u65e5\u672c.txt", {"txt"}}, {"!!!.txt", {"txt"}}},
         {"cafeacor.txt", "file1.txt", "file2.txt"}},
        {"device names and what is taken are avoided",
         {{"con.txt", {"txt"}}, {"package.ini", {"ini"}}, {"aux", {""}}},
         {"con1.txt", "package1.ini", "aux1"}},
    };
    for (const Case& c : cases) {
        // The manifest's name is taken in every case, yet it shows only in the last, where a
        // request for "package.ini" becomes "package1.ini".
        EXPECT_EQ(names(c.requests, {"package.ini"}), c.expected) << c.what;
    }
}

// The fallback steps in when an extension is too long ("markdown", "jpeg") or holds a sign such as
// the underscore of "t_t". A name with no dot, or with just a leading one, gives an empty
// extension instead.
TEST(PackNames, ExtensionsKeptWhereTheyFit) {
    struct Case {
        const char* name;
        const char* fallback;
        const char* extension;
    } cases[] = {
        {"a.TXT", "txt", "txt"}, {"notes.md", "txt", "md"},     {"notes.markdown", "txt", "txt"},
        {"README", "txt", ""},   {".hidden", "txt", ""},        {"photo.jpeg", "gif", "gif"},
        {"a.b.faq", "txt", "faq"}, {"x.t_t", "txt", "txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(keptExtension(c.name, c.fallback), c.extension) << c.name;
    EXPECT_EQ(partExtension(1), "pt1");
    EXPECT_EQ(partExtension(9), "pt9");
    // From ten on the "t" gives way to the second digit, which keeps the extension at three
    // characters.
    EXPECT_EQ(partExtension(10), "p10");
}

TEST(PackNames, ManyAlikeNamesStayDistinct) {
    std::vector<NameRequest> requests;
    // k % 3 makes three different names, each asked for 100 times, so the numbers need more than
    // one digit and the stems must shrink to hold them.
    for (int k = 0; k < 300; k++) requests.push_back({"the same long name " + std::to_string(k % 3) + ".txt", {"txt"}});
    Names all = names(requests);
    // Sorting puts equal names side by side, the one arrangement in which adjacent_find sees every
    // duplicate.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // The place of the dot is the length of the stem. A name without a dot would give npos and
    // fail too.
    for (const std::string& n : all) EXPECT_LE(n.find('.'), 8u) << n;
}

}  // namespace
