// SPDX-License-Identifier: MIT
// DOS names for a package's files, derived from the long names authors give
// them: DOS opens `lighthouse-eddystone.txt` as LIGHTHOU.TXT, and so would
// `lighthouse-hercules.txt`, so each file gets an 8.3 name of its own.
#pragma once

#include <string>
#include <vector>

struct NameRequest {
    std::string longName;                 // the file's name, without its folder
    std::vector<std::string> extensions;  // one for each file written from it ("" for none)
};

// A stem for each request, in their order, such that every stem.extension
// is a DOS name (lower case) no other request and nothing in `taken` has.
// A name that already is one keeps its stem; names that shorten alike are
// told apart by their words ("lighedds", "lighherc"), else by a number.
std::vector<std::string> dosStems(const std::vector<NameRequest>& requests, const std::vector<std::string>& taken);

// The file's own extension in lower case when it is a DOS one (one to three
// letters or digits), "" when it has none, else `fallback`.
std::string keptExtension(const std::string& longName, const std::string& fallback);

// The extension of part `n` (from 1) of a document split in parts: pt1 to
// pt9, then p10 to p99.
std::string partExtension(int n);

// stem.extension, or the stem alone for no extension.
std::string dosFileName(const std::string& stem, const std::string& extension);
