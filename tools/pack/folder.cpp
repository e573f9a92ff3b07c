// SPDX-License-Identifier: MIT
#include "tools/pack/folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/machine.h"
#include "tools/pack/text.h"

namespace {

// Only A to Z change; bytes past ASCII stay as they are, so UTF-8 names keep their form but match
// only when their accented letters are alike.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// stat follows links, so a link to a regular file counts as a file here.
bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names in a folder, but "." and "..". Returns false when it cannot be read.
bool listFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    }
    closedir(dir);
    return true;
}

// Reads errno, so call it straight after the call that failed, before anything else can change it.
std::string failure(const char* doing, const std::string& path) {
    return std::string("cannot ") + doing + " " + path + ": " + std::strerror(errno);
}

// The absolute path a folder has, or would have once made.
std::string resolved(const std::string& path) {
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    // realpath fails for a folder not made yet, so its parent is resolved and the last name put
    // back: "pkg" given in /work becomes /work/pkg.
    const size_t slash = path.find_last_of('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!realpath(parent.c_str(), buf)) return path;
    return std::string(buf) + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

// A bare prefix is not enough: /a/book starts with /a/bo but is not inside it, so the next
// character must be a slash. "/" already ends in one and holds every absolute path.
bool within(const std::string& inner, const std::string& outer) {
    return inner == outer || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                              (outer == "/" || inner[outer.size()] == '/'));
}

// Removes the files of `folder` and then the folder; it holds no folders.
void removeFlatFolder(const std::string& folder) {
    std::vector<std::string> names;
    listFolder(folder, names);
    for (const std::string& n : names) unlink((folder + "/" + n).c_str());
    rmdir(folder.c_str());
}

}  // namespace

std::string findAuthorFile(const std::string& folder, const std::string& name, std::string& found) {
    if (isFile(folder + "/" + name)) {
        found = name;
        return "";
    }
    std::vector<std::string> names, matches;
    if (!listFolder(folder, names)) return failure("read", folder);
    // The reader opens a long name by its DOS name: COASTLIN.TXT for
    // coastline.txt.
    char dos[13];
    pcDosName(name.c_str(), dos);
    const std::string wanted = lower(name), wantedDos = lower(dos);
    for (const std::string& n : names) {
        int ignored = 0;
        const std::string have = lower(n);
        // The manifest's text went through replaceCommon before its names were read, so each
        // folder name gets the same replacement before it is compared. The count is of no use
        // here.
        if ((have == wanted || have == wantedDos || lower(replaceCommon(n, &ignored)) == wanted) &&
            isFile(folder + "/" + n)) {
            matches.push_back(n);
        }
    }
    if (matches.size() == 1) {
        found = matches[0];
        return "";
    }
    if (matches.empty()) return "no file '" + name + "' in " + folder;
    std::string all;
    for (const std::string& m : matches) all += (all.empty() ? "'" : ", '") + m + "'";
    return "'" + name + "' could be any of " + all;
}

// The names come in the order the system lists them, unsorted. A folder that cannot be read gives
// an empty list, so packFolder runs checkSourceFolder first.
std::vector<std::string> folderFiles(const std::string& folder) {
    std::vector<std::string> names, files;
    listFolder(folder, names);
    for (const std::string& n : names)
        if (isFile(folder + "/" + n)) files.push_back(n);
    return files;
}

std::string checkSourceFolder(const std::string& source) {
    struct stat st;
    if (stat(source.c_str(), &st) != 0) return failure("open", source);
    if (!S_ISDIR(st.st_mode)) return source + " is not a folder";
    std::vector<std::string> names;
    // stat succeeds on a folder whose names may not be read, so listing it is the real test.
    return listFolder(source, names) ? "" : failure("read", source);
}

std::string checkOutFolder(const std::string& source, const Staging& staging) {
    const std::string out = resolved(staging.out), from = resolved(source);
    // Replacing such a folder would move the source away with it. With the source at /w/book, /w
    // and /w/book are refused, while /w/book/pkg passes.
    if (within(from, out)) return staging.out + " holds the source folder; give another";
    struct stat st;
    if (stat(staging.out.c_str(), &st) != 0) return errno == ENOENT ? "" : failure("use", staging.out);
    if (!S_ISDIR(st.st_mode)) return staging.out + " is not a folder";
    std::vector<std::string> names;
    if (!listFolder(staging.out, names)) return failure("read", staging.out);
    if (names.empty()) return "";
    if (!staging.replace) return staging.out + " is not empty; give --replace to replace the package in it";
    for (const std::string& n : names) {
        struct stat entry;
        // lstat, unlike stat, does not follow links, so a link is refused as a folder is. What
        // passes holds plain files alone, which removeFlatFolder can clear later.
        if (lstat((staging.out + "/" + n).c_str(), &entry) != 0 || !S_ISREG(entry.st_mode)) {
            return staging.out + " holds '" + n + "', which is no file of a package: it is not replaced";
        }
    }
    return "";
}

std::string startStaging(Staging& staging) {
    // The temporary folder must lie beside OUT_DIR, so that a rename can put it in place. With its
    // last slash left on, "pkg/" would give a name inside pkg instead of "pkg.packing-...".
    std::string base = staging.out;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string name = base + ".packing-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        // mkdir fails on a name that exists, so a folder left by another run is never taken over;
        // only that failure leads to the next number.
        if (mkdir(name.c_str(), 0777) == 0) {
            staging.temporary = name;
            return "";
        }
        if (errno != EEXIST) return failure("create a folder beside", staging.out);
    }
    return failure("create a folder beside", staging.out);
}

std::string finishStaging(Staging& staging) {
    // An empty folder is replaced as it stands; a package is first moved aside.
    if (std::rename(staging.temporary.c_str(), staging.out.c_str()) == 0) {
        // An empty name tells abandonStaging that there is nothing left to remove.
        staging.temporary.clear();
        return "";
    }
    // These two errors mean that OUT_DIR holds files, the one case where moving it aside helps.
    if (errno != ENOTEMPTY && errno != EEXIST) return failure("create", staging.out);
    const std::string old = staging.temporary + "-old";
    if (std::rename(staging.out.c_str(), old.c_str()) != 0) return failure("replace", staging.out);
    if (std::rename(staging.temporary.c_str(), staging.out.c_str()) != 0) {
        // The message is built before the old package is moved back, since that rename may change
        // errno. The temporary folder keeps its name for abandonStaging to remove.
        std::string error = failure("replace", staging.out);
        std::rename(old.c_str(), staging.out.c_str());
        return error;
    }
    staging.temporary.clear();
    removeFlatFolder(old);
    return "";
}

void abandonStaging(Staging& staging) {
    if (staging.temporary.empty()) return;
    removeFlatFolder(staging.temporary);
    staging.temporary.clear();
}
