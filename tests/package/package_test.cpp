// SPDX-License-Identifier: MIT
// The bundled package's documents, intro page and menu labels, checked
// against the catalogue that names them: these tests pin the bundled
// collection, not the reader.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/bundled.h"

namespace {

constexpr int kMaxLineLength = 78;
constexpr int kMinLines = 40;
constexpr int kMaxLines = 540;
constexpr int kMinTotalLines = 3000;

struct Menu {
    const char* name;
    const char* const* labels;
    int count;
    int numeralWidth;  // numeral, parenthesis and blanks before the text
    int maxLength;     // the label must end by its menu's last column
};

const Menu kMenus[] = {
    {"main", bundledLabels("main"), 11, 6, 50},     {"tales", bundledLabels("tales"), 11, 7, 50},
    {"records", bundledLabels("records"), 12, 6, 50}, {"dossier", bundledLabels("dossier"), 13, 6, 77},
    {"images", bundledLabels("images"), 11, 7, 50},
};

// The name DOS opens for a catalogue name: stem cut to 8 characters, extension
// to 3, in lower case as the package ships it.
std::string dosName(const std::string& name) {
    size_t dot = name.find('.');
    std::string stem = name.substr(0, dot).substr(0, 8);
    std::string ext = dot == std::string::npos ? "" : "." + name.substr(dot + 1).substr(0, 3);
    std::string out = stem + ext;
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> catalogueDocuments() {
    std::vector<std::string> names;
    for (const auto& menu : bundledCatalogue().menus) {
        for (const auto& e : menu.entries) {
            if (e.kind == ENTRY_DOC) names.push_back(e.file);
        }
    }
    return names;
}

// The intro page's lines, as the program shows them.
std::vector<std::string> introLines() {
    std::vector<std::string> lines;
    std::string text(CatalogueIntro, CatalogueIntroSize);
    for (size_t k = 0; k < text.size();) {
        size_t end = text.find("\r\n", k);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(k, end - k));
        k = end + 2;
    }
    return lines;
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A UTF-8 sequence for a Latin-1 letter or a typographic mark: a sign that a
// document was written in UTF-8 and not converted to code page 437.
bool looksLikeUtf8(unsigned char lead, unsigned char next) {
    return (lead == 0xC2 && next >= 0xA0 && next <= 0xBF) || (lead == 0xC3 && next >= 0x80 && next <= 0xBF) ||
           (lead == 0xE2 && next == 0x80);
}

// Every fault of the document format in one document, or none; the line
// count goes to `lines`.
std::vector<std::string> formatFaults(const std::string& bytes, int& lines) {
    std::vector<std::string> faults;
    lines = 0;
    int length = 0;
    for (size_t k = 0; k < bytes.size(); k++) {
        unsigned char c = bytes[k];
        std::string at = "line " + std::to_string(lines + 1) + ": ";
        if (c == '\r') {
            if (k + 1 == bytes.size() || bytes[k + 1] != '\n') faults.push_back(at + "carriage return without line feed");
        } else if (c == '\n') {
            if (k == 0 || bytes[k - 1] != '\r') faults.push_back(at + "line feed without carriage return");
            if (length > kMaxLineLength) faults.push_back(at + std::to_string(length) + " characters");
            lines++;
            length = 0;
        } else if (c < 0x20) {
            faults.push_back(at + "control byte " + std::to_string(c));
        } else {
            if (k + 1 < bytes.size() && looksLikeUtf8(c, bytes[k + 1])) faults.push_back(at + "UTF-8, not code page 437");
            length++;
        }
    }
    if (bytes.empty() || bytes.back() != '\n') faults.push_back("no line end after the last line");
    if (lines < kMinLines || lines > kMaxLines) faults.push_back(std::to_string(lines) + " lines");
    return faults;
}

TEST(BundledPackage, CataloguesThirtyFiveDocumentsWithDistinctDosNames) {
    std::vector<std::string> names = catalogueDocuments();
    EXPECT_EQ(names.size(), 35u);
    std::set<std::string> dos;
    for (const std::string& name : names) {
        EXPECT_TRUE(dos.insert(dosName(name)).second) << name << " opens the same file as another entry";
    }
}

TEST(BundledPackage, EveryDocumentIsDosTextWithinTheLimits) {
    int total = 0;
    for (const std::string& name : catalogueDocuments()) {
        std::string path = std::string(PACKAGE_DIR) + "/" + dosName(name);
        std::string bytes;
        if (!readFile(path, bytes)) {
            ADD_FAILURE() << name << ": no file " << path;
            continue;
        }
        int lines = 0;
        for (const std::string& fault : formatFaults(bytes, lines)) ADD_FAILURE() << dosName(name) << ": " << fault;
        total += lines;
    }
    EXPECT_GE(total, kMinTotalLines);
}

TEST(BundledPackage, FormatCheckFindsEachFault) {
    std::string good;
    for (int k = 0; k < kMinLines; k++) good += "Text with \x82 and \x94.\r\n";
    int lines = 0;
    EXPECT_TRUE(formatFaults(good, lines).empty());
    EXPECT_EQ(lines, kMinLines);

    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"bare line feed", "a\n" + good},
        {"bare carriage return", "a\rb\r\n" + good},
        {"no final line end", good + "last"},
        {"tab", "a\tb\r\n" + good},
        {"end-of-file byte", good + "\x1A"},
        {"line of 79 characters", std::string(79, 'x') + "\r\n" + good},
        {"UTF-8 e acute", "caf\xC3\xA9\r\n" + good},
        {"too few lines", "one\r\n"},
    };
    for (const auto& c : bad) EXPECT_FALSE(formatFaults(c.bytes, lines).empty()) << c.what;
}

// Every file the catalogue opens, under the name DOS opens it: documents,
// the gallery's pictures, the splash picture, the intro page and the
// manifest itself.
std::set<std::string> catalogueFiles() {
    std::set<std::string> files;
    for (const std::string& name : catalogueDocuments()) files.insert(dosName(name));
    for (const auto& e : bundledMenu("images").entries) {
        if (e.kind == ENTRY_PICTURE) files.insert(dosName(e.file));
    }
    files.insert(dosName(bundledSplash()));
    files.insert(dosName(bundledCatalogue().intro.text));
    files.insert("package.ini");
    files.insert("LICENSE");  // the package's own licence, which the reader never opens
    return files;
}

TEST(BundledPackage, HoldsExactlyTheFilesTheCatalogueNames) {
    std::set<std::string> named = catalogueFiles(), present;
    for (const auto& entry : std::filesystem::directory_iterator(PACKAGE_DIR)) {
        present.insert(entry.path().filename().string());
    }
    for (const std::string& name : named) EXPECT_TRUE(present.count(name)) << name << " is named but missing";
    for (const std::string& name : present) EXPECT_TRUE(named.count(name)) << name << " is in the package but named nowhere";
}

// The paragraphs of a document that are long enough to be prose (headings,
// rules and one-line notes are shorter), with their line breaks and
// indentation folded into single blanks.
std::vector<std::string> paragraphs(const std::string& text) {
    constexpr size_t kProse = 80;
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (current.size() >= kProse) out.push_back(current);
        current.clear();
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t first = line.find_first_not_of(" \r");
        if (first == std::string::npos) {
            flush();
            continue;
        }
        size_t last = line.find_last_not_of(" \r");
        if (!current.empty()) current += ' ';
        current += line.substr(first, last - first + 1);
    }
    flush();
    return out;
}

// Each paragraph that stands in more than one document, with the documents.
std::vector<std::string> repeatedParagraphs(const std::map<std::string, std::string>& documents) {
    std::map<std::string, std::string> seenIn;
    std::vector<std::string> repeats;
    for (const auto& [name, text] : documents) {
        std::set<std::string> own;
        for (const std::string& p : paragraphs(text)) {
            if (!own.insert(p).second) continue;
            auto [at, fresh] = seenIn.emplace(p, name);
            if (!fresh) repeats.push_back(at->second + " and " + name + ": \"" + p.substr(0, 60) + "...\"");
        }
    }
    return repeats;
}

TEST(BundledPackage, NoDocumentRepeatsAParagraphOfAnother) {
    std::map<std::string, std::string> documents;
    for (const std::string& name : catalogueDocuments()) {
        std::string bytes;
        if (readFile(std::string(PACKAGE_DIR) + "/" + dosName(name), bytes)) documents[dosName(name)] = bytes;
    }
    for (const std::string& repeat : repeatedParagraphs(documents)) ADD_FAILURE() << repeat;
}

TEST(BundledPackage, RepeatCheckSeesThroughLineBreaksButNotShortLines) {
    const std::string prose = "Weierstrass presented to the Berlin Academy a function that is continuous everywhere";
    const std::string rewrapped = "Weierstrass presented to the Berlin Academy\r\n  a function that is continuous everywhere";
    const std::string note = "Continued in the next entry of the menu.";
    EXPECT_EQ(repeatedParagraphs({{"a", prose + "\r\n\r\n" + note}, {"b", rewrapped + "\r\n\r\n" + note}}).size(), 1u);
    EXPECT_TRUE(repeatedParagraphs({{"a", prose + "\r\n\r\n" + prose}, {"b", note}}).empty());
    EXPECT_TRUE(repeatedParagraphs({{"a", prose}, {"b", prose + " too"}}).empty());
}

// Blanks at the start of a line.
size_t indent(const std::string& line) { return line.find_first_not_of(' '); }

TEST(BundledPackage, IntroPageHasTheQuotationShape) {
    const std::vector<std::string> IntroLines = introLines();
    ASSERT_EQ(IntroLines.size(), 13u);
    size_t longestQuoteLine = 0;
    for (int k = 0; k < 13; k++) {
        std::string line = IntroLines[k];
        EXPECT_LE(line.size(), 57u) << "intro line " << k + 1;
        for (unsigned char c : line) EXPECT_GE(c, 0x20) << "intro line " << k + 1;
        if (k < 10) longestQuoteLine = std::max(longestQuoteLine, line.size());
    }
    std::string first = IntroLines[0], ninth = IntroLines[8], tenth = IntroLines[9];
    EXPECT_EQ(first.substr(0, 4), "   \"");
    EXPECT_EQ(indent(ninth), 5u);
    EXPECT_EQ(tenth.back(), '"');
    EXPECT_LT(tenth.size(), longestQuoteLine);
    for (int k : {1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_EQ(indent(IntroLines[k]), 0u) << "intro line " << k + 1;

    std::string byline = IntroLines[10];
    EXPECT_EQ(indent(byline), 19u);
    EXPECT_EQ(byline[19], '-');
    for (int k : {11, 12}) EXPECT_EQ(indent(IntroLines[k]), 20u) << "intro line " << k + 1;
}

std::string roman(int n) {
    static const char* const numerals[] = {"",   "I",   "II",   "III", "IV",  "V",   "VI",
                                           "VII", "VIII", "IX", "X",   "XI", "XII"};
    return numerals[n];
}

TEST(BundledPackage, MenuLabelsHaveTheLabelForm) {
    for (const Menu& menu : kMenus) {
        EXPECT_STREQ(menu.labels[0], " ") << menu.name;
        for (int k = 1; k < menu.count; k++) {
            std::string label = menu.labels[k];
            std::string prefix = roman(k) + ")";
            prefix.resize(size_t(menu.numeralWidth), ' ');
            EXPECT_EQ(label.substr(0, prefix.size()), prefix) << menu.name << " " << k;
            // The text begins right at the fixed width.
            EXPECT_EQ(label.find_first_not_of(' ', roman(k).size() + 1), prefix.size()) << menu.name << " " << k;
            EXPECT_LE(label.size(), size_t(menu.maxLength)) << menu.name << " " << k;
            for (unsigned char c : label) EXPECT_GE(c, 0x20) << menu.name << " " << k;
        }
    }
}

}  // namespace
