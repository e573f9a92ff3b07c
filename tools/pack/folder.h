// SPDX-License-Identifier: MIT
// The folders readfile-pack works with: the author's, which it only reads,
// and the package it makes, which appears whole or not at all.
#pragma once

#include <string>
#include <vector>

// Finds the file `name` of the author's manifest in `folder`: the name as
// written, else the one file whose name is the same but for letter case or
// for the characters the manifest had replaced, or is the DOS name the
// reader would open for it. Sets `found` to the file's own name. Returns ""
// or what is wrong.
std::string findAuthorFile(const std::string& folder, const std::string& name, std::string& found);

// The regular files of `folder`, by name.
std::vector<std::string> folderFiles(const std::string& folder);

// Says whether `source` is a folder that can be read.
std::string checkSourceFolder(const std::string& source);

// The package being made: a new folder beside OUT_DIR that takes its place
// once complete.
struct Staging {
    std::string out;        // OUT_DIR
    std::string temporary;  // the folder being filled; empty before start
    bool replace = false;   // OUT_DIR may already hold an earlier package
};

// Says whether `out` may become the package made from `source`: a new
// folder, an empty one, or with `replace` one holding files and no folders
// (an earlier package); never the source folder or a folder around it.
std::string checkOutFolder(const std::string& source, const Staging& staging);

// Makes the temporary folder (with the user's umask, as any folder of theirs).
std::string startStaging(Staging& staging);

// Puts the temporary folder in OUT_DIR's place; an earlier package there is
// removed once the new one stands.
std::string finishStaging(Staging& staging);

// Removes the temporary folder and what was written into it.
void abandonStaging(Staging& staging);
