// SPDX-License-Identifier: MIT
// readfile-pack as an author meets it when something is wrong: each fault
// named with its file and line, nothing of OUT_DIR made, the author's folder
// as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string,
// with no failure reported here.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the file held before is replaced. The temporary stream closes at the end of the statement,
// so the bytes are written out before a later pack() starts its process.
void spit(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The fixture's folder, with the keeper's log it lacks: a document longer
// than the line pool, made here rather than kept.
void makeAuthorFolder(const fs::path& to, int logLines = 700) {
    // Without options fs::copy makes the folder `to` and copies the files directly in AUTHOR_DIR,
    // but nothing from folders below it. The parent of `to` must exist already.
    fs::copy(AUTHOR_DIR, to);
    std::string log;
    for (int k = 1; k <= logLines; k++) log += "Day " + std::to_string(k) + ". The lamp lit at dusk.\n";
    spit(to / "The keeper's log.txt", log);
}

// Every file of a folder with its bytes and modification time.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        // The time shows a file that was rewritten with the very same bytes. The map sorts by
        // name, so two snapshots compare equal whatever order the directory is read in.
        files[e.path().filename()] = slurp(e.path()) + "@" + std::to_string(e.last_write_time().time_since_epoch().count());
    }
    return files;
}

// The status is the exit code, or -1 when the shell did not end by exiting, as when a signal kills
// it.
struct Packed {
    int status;
    std::string out, err;
};

// Runs readfile-pack in `base`, after `shell` (such as a umask).
Packed pack(const fs::path& base, const std::string& args, const std::string& shell = "") {
    // The cd comes first, so the paths in `args`, and those in the messages the tests look for,
    // are relative to `base`. The quotes let that path hold blanks. `shell` must bring its own
    // "&&", as in "umask 077 && ", and the redirections apply to the tool alone.
    const std::string command = "cd '" + base.string() + "' && " + shell + PACK_TOOL + " " + args + " >stdout 2>stderr";
    const int status = std::system(command.c_str());
    Packed r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(base / "stdout"), slurp(base / "stderr")};
    // Both captures were read into the result above. Removing them leaves in `base` just what the
    // test and the tool put there.
    fs::remove(base / "stdout");
    fs::remove(base / "stderr");
    return r;
}

// What lies beside the folders: only what the test made.
bool strayFolders(const fs::path& base) {
    // The mark may stand anywhere in the name, so a working folder is recognised whatever precedes
    // or follows it.
    for (const auto& e : fs::directory_iterator(base)) {
        if (e.path().filename().string().find(".packing-") != std::string::npos) return true;
    }
    return false;
}

// Each case spoils a fresh copy of the good folder in one way through `change`, then expects exit
// status 1 and its message somewhere in the error output.
TEST(PackErrors, EachFaultIsNamedAndNothingIsMade) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& src)> change;
        const char* message;
    } cases[] = {
        {"a character code page 437 lacks",
         [](const fs::path& src) { spit(src / "Why lighthouses.txt", slurp(src / "Why lighthouses.txt") + "price: 5 \u20ac\n"); },
         "src/Why lighthouses.txt:6:10: error: '\u20ac' (U+20AC) is not in code page 437"},
        {"a file the manifest names is missing", [](const fs::path& src) { fs::remove(src / "lighthouse-hercules.txt"); },
         "src/package.ini:18: error: no file 'lighthouse-hercules.txt' in src"},
        {"a picture that is none",
         [](const fs::path& src) { spit(src / "Tower of Hercules.jpg", "not a picture"); },
         "src/Tower of Hercules.jpg: error: not a PNG, JPEG or GIF picture"},
        {"a manifest that cannot make its menus",
         [](const fs::path& src) {
             std::string ini = slurp(src / "package.ini");
             // The 18 characters are the whole entry but not its line end, so the lines below keep
             // their numbers. If the fixture no longer held this text, find would give npos and
             // replace would throw, so the case could not pass by changing nothing.
             ini.replace(ini.find("back = X)     Back"), 18, "");
             spit(src / "package.ini", ini);
         },
         "src/package.ini:18: error: [menu towers] has no 'back' entry"},
        {"parts past what a menu holds",
         [](const fs::path& src) {
             std::string log;
             // 550 * 13 is 7150 lines, with no blank line at which a part could end early:
             // thirteen full parts. Together with the other entries of the menu they make the 17
             // of the message, where 13 are allowed.
             for (int k = 0; k < 550 * 13; k++) log += "a line\n";
             spit(src / "The keeper's log.txt", log);
         },
         "src/package.ini:13: error: [menu main] has 17 entries; it may have 13 once documents are split in parts of 550 lines"},
        {"an intro page longer than its page",
         [](const fs::path& src) { spit(src / "A word from the keeper.txt", std::string(14, '\n')); },
         "src/A word from the keeper.txt:14: error: the intro page shows 13 lines of 70 columns; this one has 14"},
        {"no manifest", [](const fs::path& src) { fs::remove(src / "package.ini"); }, "src: error: no package.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scratch folder for each case keeps one fault from showing up in the next.
        harness::Scratch base("pack-errors");
        makeAuthorFolder(fs::path(base.path) / "src");
        c.change(fs::path(base.path) / "src");
        // Taken after the change and before the run, so the comparison at the end concerns the
        // tool's doings and not the test's own edit.
        const auto before = snapshot(fs::path(base.path) / "src");
        Packed r = pack(base.path, "src out");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");  // nothing was written, so nothing is said to be
        EXPECT_FALSE(fs::exists(fs::path(base.path) / "out"));
        // Besides a missing "out", no half-made folder may be left beside the source.
        EXPECT_FALSE(strayFolders(base.path));
        EXPECT_EQ(snapshot(fs::path(base.path) / "src"), before);
    }
}

TEST(PackErrors, TheOutputFolderIsNeverOneItShouldNotReplace) {
    harness::Scratch base("pack-out");
    const fs::path src = fs::path(base.path) / "src", out = fs::path(base.path) / "out";
    // One folder serves all the cases below, since each run is to be refused and must leave the
    // source usable for the next.
    makeAuthorFolder(src);
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"src src", "src holds the source folder"},
        {"src/ .", ". holds the source folder"},
        {"--replace src .", ". holds the source folder"},
        {"src src/package.ini", "src/package.ini is not a folder"},
        {"nowhere out", "nowhere: error: cannot open nowhere: No such file or directory"},
        {"src/package.ini out", "src/package.ini is not a folder"},
    };
    // The messages repeat OUT_DIR as it was typed, "." included, and --replace does not lift the
    // ban on a folder that holds the source.
    for (const Case& c : cases) {
        Packed r = pack(base.path, c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }

    // An earlier package is replaced only when asked, and only when it is one.
    fs::create_directory(out);
    spit(out / "old.txt", "an earlier package");
    EXPECT_NE(pack(base.path, "src out").err.find("out is not empty; give --replace"), std::string::npos);
    // A folder inside OUT_DIR is enough for --replace to refuse. That "old.txt" is still there
    // afterwards shows that the check comes before anything is deleted.
    fs::create_directory(out / "pictures");
    Packed refused = pack(base.path, "--replace src out");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("out holds 'pictures', which is no file of a package"), std::string::npos) << refused.err;
    EXPECT_TRUE(fs::exists(out / "old.txt"));
    // fs::remove takes away a folder only when it is empty, as this one is.
    fs::remove(out / "pictures");
    Packed replaced = pack(base.path, "--replace src out");
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // The old file is gone and not merged into the new package: the contents of the folder are
    // replaced as a whole.
    EXPECT_FALSE(fs::exists(out / "old.txt"));
    EXPECT_TRUE(fs::exists(out / "package.ini"));
    EXPECT_FALSE(strayFolders(base.path));
}

TEST(PackErrors, FilesAndTheFolderGetTheUsersUmask) {
    harness::Scratch base("pack-modes");
    makeAuthorFolder(fs::path(base.path) / "src");
    Packed r = pack(base.path, "src out");  // the umask the test runs with
    ASSERT_EQ(r.status, 0) << r.err;
    // umask can be read only by setting it, so it is set to 0 and put back at once. A file made
    // between the two calls would get the wrong mode.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat((base.path + "/out").c_str(), &st), 0);
    // With a mask of 022 the folder has mode 0755 and the files below 0644, as if made by ordinary
    // calls under that mask.
    EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask);
    for (const auto& e : fs::directory_iterator(fs::path(base.path) / "out")) {
        ASSERT_EQ(stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << e.path();
    }
    // The mask is set in the child's shell and does not touch the test's own. 0666 without the
    // bits of 077 leaves 0600.
    Packed grouped = pack(base.path, "src out3", "umask 077 && ");
    ASSERT_EQ(grouped.status, 0) << grouped.err;
    ASSERT_EQ(stat((base.path + "/out3/package.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A licence goes with the package; a file no entry names is left out,
// with a word.
TEST(PackErrors, FilesNoEntryNamesAreLeftOutButTheLicence) {
    harness::Scratch base("pack-others");
    const fs::path src = fs::path(base.path) / "src";
    makeAuthorFolder(src);
    spit(src / "License", "the author's terms");
    spit(src / "notes to self.txt", "draft");
    Packed r = pack(base.path, "src out");
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole error output is compared, so a warning about the licence would fail here as well.
    EXPECT_EQ(r.err, "src/notes to self.txt: warning: no entry names this file: it is left out\n");
    // The source spells it "License"; in the package the name is in capitals and the text
    // unchanged.
    EXPECT_EQ(slurp(fs::path(base.path) / "out" / "LICENSE"), "the author's terms");
    EXPECT_NE(r.out.find("out/LICENSE: from 'License': copied as it was"), std::string::npos) << r.out;
    // The count takes in the licence and the manifest, and it would show the draft had it been
    // copied under another name.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(base.path) / "out"), fs::directory_iterator()), 10);
}

// Mistakes in the command line end with 64, apart from the 1 that faults in the folders give. None
// of the folders named here exist, so these answers must come before any folder is opened.
TEST(PackErrors, CommandLine) {
    harness::Scratch base("pack-usage");
    struct Case {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"--help", 0, "Usage: readfile-pack [--replace] SOURCE_DIR OUT_DIR"},
        {"--version", 0, "readfile-pack "},
        {"", 64, "give SOURCE_DIR and OUT_DIR"},
        {"a b c", 64, "give SOURCE_DIR and OUT_DIR"},
        {"--fast a b", 64, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        Packed r = pack(base.path, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // Both streams are searched together, so the test does not fix which of them carries the
        // text.
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.args << ": " << r.out << r.err;
    }
}

}  // namespace
