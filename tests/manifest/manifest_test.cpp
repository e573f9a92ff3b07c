// SPDX-License-Identifier: MIT
// package.ini: what the reader makes of a manifest, the faults it names with
// their lines, and the program started on manifests good and bad.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "readfile/manifest.h"
#include "tests/support/harness.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using harness::Outcome;

// Keeps the manifest and its faults side by side, so a test can look at either after one call. A
// good manifest is recognised by an empty errors, as parse passes on no other result.
struct Parsed {
    Manifest m;
    std::vector<ManifestError> errors;
};

// Hands the bytes over with their length, so a test text may hold any bytes. The reader fills both
// fields of a fresh Parsed, and no fault is left over from an earlier call.
Parsed parse(const std::string& text) {
    Parsed p;
    parseManifest(text.data(), text.size(), p.m, p.errors);
    return p;
}

// The menu parts every manifest of these tests needs around what it tries.
const std::string kMain = "[menu main]\ndoc = I)   One | one.txt\nquit = X)   Quit\n";

// The manifest the format is described with, remarks after values and all.
const char kExample[] =
    "[package]\n"
    "title = Welcome to the history of        ; title screen row 4\n"
    "subtitle = fractals, 1872 to 1990         ; row 5\n"
    "credit = Edited by the readfile team      ; row 23\n"
    "splash = splash.gif                       ; optional: faded in at start\n"
    "intro = quote.txt                         ; optional: the intro page, at most 13 lines\n"
    "\n"
    "[menu main]                               ; the main menu; other menus are [menu NAME]\n"
    "doc = I)    A Short History of Roughness | intro.txt\n"
    "menu = II)   Tales from the History of Fractals | tales\n"
    "gallery = IV)   Picture Gallery | plates\n"
    "quit = X)    Quit\n"
    "\n"
    "[menu tales]\n"
    "doc = I)     The Monster of 1872 | monster.txt\n"
    "back = X)     Back\n"
    "\n"
    "[gallery plates]\n"
    "picture = I)     Weierstrass's Function | plate1.pic\n"
    "back = X)     Back\n";

TEST(Manifest, ReadsTheExampleWithItsRemarks) {
    Parsed p = parse(kExample);
    // The streamed message is evaluated only when the assertion fails, so errors[0] is never read
    // from an empty vector.
    ASSERT_TRUE(p.errors.empty()) << p.errors[0].line << ": " << p.errors[0].text;
    EXPECT_EQ(p.m.title.text, "Welcome to the history of");
    EXPECT_EQ(p.m.subtitle.text, "fractals, 1872 to 1990");
    EXPECT_EQ(p.m.credit.text, "Edited by the readfile team");
    EXPECT_EQ(p.m.splash.text, "splash.gif");
    EXPECT_EQ(p.m.intro.text, "quote.txt");
    EXPECT_EQ(p.m.intro.line, 6);
    // Galleries share this vector with the menus, in the order of the file: main, tales, plates.
    ASSERT_EQ(p.m.menus.size(), 3u);
    const ManifestMenu& main = p.m.menus[0];
    EXPECT_EQ(main.name, "main");
    ASSERT_EQ(main.entries.size(), 4u);
    EXPECT_EQ(main.entries[0].label, "I)    A Short History of Roughness");
    EXPECT_EQ(main.entries[0].file, "intro.txt");
    EXPECT_EQ(main.entries[1].kind, ENTRY_MENU);
    // An entry keeps its target as an index into menus, not as a name or pointer. The kind and the
    // target's gallery flag tell a gallery from a menu.
    EXPECT_EQ(p.m.menus[size_t(main.entries[1].menu)].name, "tales");
    EXPECT_EQ(main.entries[2].kind, ENTRY_GALLERY);
    EXPECT_TRUE(p.m.menus[size_t(main.entries[2].menu)].gallery);
    EXPECT_EQ(main.entries[3].kind, ENTRY_QUIT);
    EXPECT_EQ(main.entries[3].line, 12);
    // The labels have one more element than the entries: a blank at 0, then entry k at labels[k +
    // 1]. The fourth entry, entries[3], is therefore labels[4]. The menu engine's own tests use
    // the same layout.
    ASSERT_EQ(main.labels.size(), 5u);
    EXPECT_STREQ(main.labels[0], " ");
    EXPECT_STREQ(main.labels[4], "X)    Quit");
    EXPECT_EQ(p.m.menus[2].entries[0].file, "plate1.pic");
}

TEST(Manifest, TextIsUtf8KeptInCodePage437) {
    // The text opens with a UTF-8 byte order mark and mixes CR LF with LF line ends, none of which
    // may reach a value. The literal is split before the last a because a hex escape takes every
    // hex digit after it, and a is one.
    Parsed p = parse("\xEF\xBB\xBF[package]\r\ntitle = L\xC3\xA9vy in La Coru\xC3\xB1" "a\r\n" + kMain +
                     "; a comment\n# another\n[menu other]\nback = \xE2\x94\x80 Back \xC2\xBD\n");
    ASSERT_TRUE(p.errors.empty()) << p.errors[0].text;
    // Each two-byte UTF-8 letter becomes one byte of code page 437: C3 A9 turns into 82 and C3 B1
    // into A4. In the label below, the three bytes E2 94 80 become the single C4.
    EXPECT_EQ(p.m.title.text, "L\x82vy in La Coru\xA4" "a");
    EXPECT_EQ(p.m.menus[1].entries[0].label, "\xC4 Back \xAB");
}

// Where a menu stands: as the bundled menus do, or at its own column.
TEST(Manifest, PlacesMenusAsTheBundledOnesStand) {
    // Builds a main menu of the given number of entries, the last being quit, hence the loop from
    // 1. Labels of labelLength decide whether the menu fits; column is either empty or a whole
    // line with its newline. Returns column and row as a pair.
    auto menuOf = [](int entries, size_t labelLength, const std::string& column) {
        std::string text = "[menu main]\n" + column;
        for (int k = 1; k < entries; k++) text += "doc = " + std::string(labelLength, 'x') + " | d.txt\n";
        Parsed p = parse(text + "quit = Quit\n");
        EXPECT_TRUE(p.errors.empty()) << entries << " entries of " << labelLength << ": " << p.errors.at(0).text;
        return std::make_pair(p.m.menus.at(0).col, p.m.menus.at(0).row);
    };
    // The row is the one above the first entry, where the blank label 0 stands. With row 10, entry
    // 1 is on row 11 and entry 10 on row 20.
    EXPECT_EQ(menuOf(10, 50, ""), std::make_pair(20, 10));
    EXPECT_EQ(menuOf(11, 60, ""), std::make_pair(20, 10));  // ends in column 79, on row 21
    // One character more than above would end in 20 + 61 - 1 = 80, so the menu moves to column 2,
    // and its row to 9. Twelve entries then end on row 21.
    EXPECT_EQ(menuOf(12, 61, ""), std::make_pair(2, 9));    // the bundled Dossier's place
    // The widest and longest menu tried here: 2 + 78 - 1 = 79, and 13 entries reach row 22.
    EXPECT_EQ(menuOf(13, 78, ""), std::make_pair(2, 9));
    // A column of its own moves the menu sideways only; the row stays 10.
    EXPECT_EQ(menuOf(3, 10, "column = 45\n"), std::make_pair(45, 10));
}

// Each broken manifest names the line at fault.
struct Broken {
    const char* what;
    std::string text;
    // Counted from 1 and compared with the first fault alone.
    int line;
    // A part of the message, not the whole of it, so the rest of the wording may change.
    const char* says;
};

const Broken kBroken[] = {
    {"a menu entry naming no section", kMain + "[menu x]\nmenu = A | nowhere\nback = B\n", 5, "no [menu nowhere]"},
    {"a gallery entry naming a menu", kMain + "[menu x]\ngallery = A | x\nback = B\n", 5, "no [gallery x]"},
    {"no back entry", kMain + "[menu x]\ndoc = A | a.txt\n", 5, "no 'back'"},
    {"no quit entry", "[menu main]\ndoc = A | a.txt\n", 2, "no 'quit'"},
    {"quit not last", "[menu main]\nquit = Q\ndoc = A | a.txt\n", 3, "must end with its 'quit'"},
    {"two back entries", kMain + "[menu x]\nback = A\nback = B\n", 6, "a second 'back'"},
    {"back in the main menu", "[menu main]\nback = B\nquit = Q\n", 2, "belongs in another menu"},
    {"no main menu", "[menu x]\nback = B\n", 1, "no [menu main]"},
    {"too many entries", kMain + "[menu x]\n" + [] {
         std::string s;
         for (int k = 0; k < 13; k++) s += "doc = A | a.txt\n";
         return s;
     }() + "back = B\n", 18, "14 entries"},
    {"a label past column 79", kMain + "[menu x]\ncolumn = 20\ndoc = " + std::string(61, 'x') + " | a.txt\nback = B\n", 6,
     "ends in column 80"},
    {"a label past column 79 even at column 2", kMain + "[menu x]\ndoc = " + std::string(79, 'x') + " | a.txt\nback = B\n", 5,
     "ends in column 80"},
    {"a title too long", "[package]\ntitle = " + std::string(81, 't') + "\n" + kMain, 2, "81 characters"},
    {"a credit too long", "[package]\ncredit = " + std::string(32, 'c') + "\n" + kMain, 2, "32 characters"},
    {"a character outside code page 437", kMain + "[menu x]\nback = \xE2\x82\xAC Back\n", 5, "outside code page 437"},
    {"bytes that are not UTF-8", "[package]\ntitle = caf\xE9\n" + kMain, 2, "not UTF-8"},
    {"an unknown key", "[package]\nauthor = me\n" + kMain, 2, "unknown key 'author'"},
    {"a picture in a menu", kMain + "[menu x]\npicture = A | a.pic\nback = B\n", 5, "unknown key 'picture'"},
    {"an unknown section", kMain + "[chapter x]\n", 4, "unknown section"},
    {"a line that is not key = value", kMain + "just words\n", 4, "not a 'key = value' line"},
    {"a doc without its file", kMain + "[menu x]\ndoc = Label only\nback = B\n", 5, "needs 'LABEL | FILE'"},
    {"a file outside the folder", kMain + "[menu x]\ndoc = A | ../secret.txt\nback = B\n", 5, "not a file name in the package folder"},
    {"a menu opening itself", kMain.substr(0, kMain.size() - 17) + "menu = A | main\nquit = Q\n", 3, "[menu main] opens itself"},
    {"menus opening each other", "[menu main]\nmenu = A | a\nquit = Q\n[menu a]\nmenu = B | b\nback = B\n[menu b]\nmenu = A | a\nback = B\n",
     8, "[menu a] opens itself"},
    {"menus nested too deep", [] {
         std::string s = "[menu main]\nmenu = 1 | m1\nquit = Q\n";
         // Each of m1 to m9 opens the next and m10 opens nothing. With main that is a chain of 11
         // menus, one more than allowed.
         for (int k = 1; k < 10; k++) s += "[menu m" + std::to_string(k) + "]\nmenu = x | m" + std::to_string(k + 1) + "\nback = B\n";
         return s + "[menu m10]\nback = B\n";
     }(), 1, "nest more than 10 deep"},
    {"a manifest over 256 KB", kMain + std::string(256 * 1024, ';'), 1, "over 256 KB"},
    {"a second section of one name", kMain + "[menu main]\n", 4, "a second section"},
    {"a value given twice", "[package]\nsplash = a.gif\nsplash = b.gif\n" + kMain, 3, "given twice"},
    {"a bad column", kMain + "[menu x]\ncolumn = 0\nback = B\n", 5, "column must be"},
};

TEST(Manifest, EachFaultIsNamedWithItsLine) {
    for (const Broken& b : kBroken) {
        Parsed p = parse(b.text);
        // Must be an assertion that ends the test, since the next lines read errors[0].
        ASSERT_FALSE(p.errors.empty()) << b.what;
        EXPECT_EQ(p.errors[0].line, b.line) << b.what << ": " << p.errors[0].text;
        EXPECT_NE(p.errors[0].text.find(b.says), std::string::npos) << b.what << ": " << p.errors[0].text;
    }
}

// Every fault is reported, not only the first, in line order.
TEST(Manifest, ReportsEveryFaultInLineOrder) {
    Parsed p = parse("[package]\nauthor = me\n[menu main]\ndoc = A | a.txt\n[menu x]\nmenu = B | y\nwords\n");
    std::vector<int> lines;
    for (const auto& e : p.errors) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 6, 6, 7})) << p.errors.size();
}

// ---------------------------------------------------------------- the program

struct Started {
    // The exit code, or -1 when the command did not end by exiting.
    int status;
    std::string err;
};

// Runs the harness in `dir`; its stderr goes to a file in `work`.
Started headless(const std::string& work, const std::string& dir, const std::string& keys, const std::string& extra = "") {
    const std::string err = work + "/stderr";
    // The quotes keep a key list with spaces as one argument, and an empty one as an argument at
    // all. extra stays unquoted so that it can hold several options. Neither directory nor keys
    // may contain a single quote.
    const std::string cmd = std::string("'") + HEADLESS + "' --dir '" + dir + "' --keys '" + keys + "' " + extra + " 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    // system returns a wait status, which has to be decoded before it can be compared with an exit
    // code. The redirection empties the error file at each run, so err holds this run's output
    // alone.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, harness::slurp(err)};
}

// Binary mode keeps CR LF and other bytes as given. The temporary stream closes at the end of the
// statement, so the file is complete before a program is started on it.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(ManifestProgram, ABrokenManifestEndsTheStartWith65AndItsLines) {
    harness::Scratch work("manifest");
    const std::string dir = work.path + "/pkg";
    fs::create_directory(dir);
    // Picked by position: an unknown menu target, a title too long and a line without a key. A row
    // inserted earlier in kBroken changes which cases run here.
    for (const Broken& b : {kBroken[0], kBroken[11], kBroken[18]}) {
        writeFile(dir + "/PACKAGE.INI", b.text);  // found by its DOS name, in any case
        Started r = headless(work.path, dir, "Enter");
        EXPECT_EQ(r.status, 65) << b.what;
        // rfind with position 0 tests only the start of the string, so the output must begin with
        // the fault, such as package.ini:5: error: for the first case.
        EXPECT_EQ(r.err.rfind("package.ini:" + std::to_string(b.line) + ": error: ", 0), 0u) << b.what << ": " << r.err;
    }
}

// A manifest that is there but cannot be read (here a folder of that name)
// is refused, not passed over for the bundled package's menus.
TEST(ManifestProgram, AnUnreadableManifestIsRefused) {
    harness::Scratch work("manifest");
    const std::string dir = work.path + "/pkg";
    // Creates both the package folder and, inside it, a folder with the manifest's name.
    fs::create_directories(dir + "/package.ini");
    writeFile(dir + "/intro.txt", "A document of the bundled package's name.\r\n");
    Started r = headless(work.path, dir, "Enter");
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err, "package.ini:1: error: package.ini cannot be read (package.ini)\n");
}

// A manifest's files that are missing do not stop the start: the reader
// shows what is there.
TEST(ManifestProgram, MissingFilesAreNoStartError) {
    harness::Scratch work("manifest");
    const std::string dir = work.path + "/pkg";
    fs::create_directory(dir);
    // Besides the splash and intro, one.txt from kMain is missing too, and Down with Enter chooses
    // that very entry.
    writeFile(dir + "/package.ini", "[package]\ntitle = T\nsplash = gone.gif\nintro = gone.txt\n" + kMain);
    Started r = headless(work.path, dir, "a a Down Enter Esc Esc");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// A package of its own: its title, its menu at its place, a label in code
// page 437, and no splash or intro page (the menu shows at once).
TEST(ManifestProgram, APackageOfItsOwnShowsItsMenus) {
    harness::Scratch work("manifest");
    const std::string dir = work.path + "/pkg";
    fs::create_directory(dir);
    writeFile(dir + "/package.ini",
              "[package]\ntitle = Lighthouses\nsubtitle = of the Atlantic\ncredit = A. Keeper\n"
              "[menu main]\ncolumn = 5\ndoc = 1. La Coru\xC3\xB1" "a | tower.txt\nmenu = 2. More | more\nquit = 3. Quit\n"
              "[menu more]\ndoc = a) " + std::string(70, 'm') + " | long.txt\nback = b) Back\n");
    writeFile(dir + "/tower.txt", "The Tower of Hercules.\r\n");
    Outcome r = harness::run(dir, "Down", work.path);
    ASSERT_EQ(r.status, 100);
    // Has to hold before the rows below are indexed; r.text counts rows from 0, so screen row 4 is
    // r.text[3].
    ASSERT_EQ(r.text.size(), 25u);
    // Eleven characters centred in 80 columns leave (80 - 11) / 2 = 34 before them.
    EXPECT_EQ(r.text[3].substr(34, 11), "Lighthouses");
    EXPECT_EQ(r.text[22].substr(70), "A. Keeper ");  // ends in column 79
    // The screen text comes back as UTF-8, and substr counts bytes: twelve characters, one of them
    // two bytes long, make 13.
    EXPECT_EQ(r.text[10].substr(4, 13), "1. La Coru\u00F1a");  // entry 1 on row 11, from column 5
    // attrAt takes column and row counted from 1. 0E is the highlight, which Down has put on entry
    // 1.
    EXPECT_EQ(harness::attrAt(r, 5, 11), "0E");
    Outcome more = harness::run(dir, "Down Down Enter Up", work.path);
    // The label is 3 + 70 = 73 characters and would end in column 92 from column 20, so this menu
    // stands at column 2, index 1 of the row.
    EXPECT_EQ(more.text.at(10).substr(1, 3), "a) ");  // entry 1 of a wide menu: column 2, row 11
    Outcome doc = harness::run(dir, "Down Enter", work.path);
    EXPECT_EQ(doc.text.at(1).rfind("The Tower of Hercules.", 0), 0u);
}

// The bundled package shows the same screens, byte for byte, from its
// package.ini as from the catalogue compiled in.
TEST(BundledPackage, SameScreensWithAndWithoutItsManifest) {
    harness::Scratch work("manifest");
    const std::string bare = work.path + "/bare";
    fs::copy(PACKAGE, bare);
    fs::remove(bare + "/package.ini");
    // With quote.txt gone as well, the intro page of the bare run cannot come from the package's
    // file.
    fs::remove(bare + "/quote.txt");
    const char* const runs[] = {
        "",  // the splash picture
        "a",  // the intro page
        "a b Down Down",  // the main menu
        "a b Down Enter CtrlEnd",  // a document
        "a b Down Down Enter Up",  // tales
        "a b Up Up Up Enter Down Enter Down Down",  // the dossier
        "a b Down Down Down Down Enter Down Enter",  // a picture
        "a b Down Down Down Down Enter Down Enter x Up Enter Up",  // back from the gallery
        "a b Up Enter",  // the end
    };
    for (const char* keys : runs) {
        std::string dumps[2];
        int status[2];
        // Run 0 uses the package with its manifest, run 1 the bare copy; both get the same keys.
        for (int k = 0; k < 2; k++) {
            const std::string out = work.path + "/run" + std::to_string(k);
            status[k] = headless(work.path, k ? bare : std::string(PACKAGE), keys,
                                 "--text " + out + ".txt --attrs " + out + ".hex --vram " + out + ".vram --dac " + out + ".dac")
                            .status;
            // The four dumps are joined in a fixed order, so one comparison covers text,
            // attributes, video memory and palette.
            for (const char* ext : {".txt", ".hex", ".vram", ".dac"}) dumps[k] += harness::slurp(out + ext);
        }
        EXPECT_EQ(status[0], status[1]) << keys;
        // Two empty dumps would be equal too; the size shows that the runs did write their
        // screens.
        EXPECT_GT(dumps[0].size(), 64000u) << keys;
        // Compared inside EXPECT_TRUE so that a failure prints the keys and not the binary dumps.
        EXPECT_TRUE(dumps[0] == dumps[1]) << keys;
    }
}

}  // namespace
