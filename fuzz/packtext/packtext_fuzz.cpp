// SPDX-License-Identifier: MIT
// Fuzzes readfile-pack's text work on an author's bytes: conversion to code
// page 437 lines at a width the input picks, the split into parts, the
// replacement of common characters in a manifest, and DOS names for lines
// of the input taken as long file names. Every line must fit its width and
// hold only bytes that show as characters; the parts must give back the
// lines in order; the names must be distinct DOS names.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "pc/cp437.h"
#include "tools/pack/names.h"
#include "tools/pack/text.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void checkDocument(std::string_view text, int width, size_t most) {
    Document doc;
    convertDocument(text, width, doc);
    for (const std::string& line : doc.lines) {
        require(line.size() <= size_t(width));
        for (char c : line) require(uint8_t(c) >= 0x20 && uint8_t(c) != 0x7F && uint8_t(c) != 0xFF);
    }
    std::vector<std::string> back;
    for (const auto& part : splitParts(doc.lines, most)) {
        require(part.size() <= most);
        back.insert(back.end(), part.begin(), part.end());
    }
    require(back == doc.lines);
}

// Nothing replaced is left behind in UTF-8 text (in other bytes, taking
// out an invisible character may join broken pieces into a whole one).
void checkReplaced(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        char32_t u;
        const int n = pcUtf8Decode(text.data() + at, text.size() - at, &u);
        if (n <= 0) return;
        at += size_t(n);
    }
    int count = 0;
    const std::string once = replaceCommon(text, &count);
    int again = 0;
    require(replaceCommon(once, &again) == once && again == 0);
}

void checkNames(std::string_view text) {
    std::vector<NameRequest> requests;
    for (size_t at = 0; at < text.size() && requests.size() < 64;) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string name(text.substr(at, end - at));
        requests.push_back({name, {keptExtension(name, "txt")}});
        if (requests.size() % 3 == 0) requests.back().extensions = {partExtension(1), partExtension(2)};
        at = end + 1;
    }
    const std::vector<std::string> stems = dosStems(requests, {"package.ini"});
    require(stems.size() == requests.size());
    std::set<std::string> seen = {"package.ini"};
    for (size_t k = 0; k < stems.size(); k++) {
        require(!stems[k].empty() && stems[k].size() <= 8);
        for (char c : stems[k]) require((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_');
        for (const std::string& e : requests[k].extensions) {
            require(e.size() <= 3);
            require(seen.insert(dosFileName(stems[k], e)).second);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int width = 1 + data[0] % 80;
    const size_t most = 1 + data[1] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    checkDocument(text, width, most);
    checkReplaced(text);
    checkNames(text);
    return 0;
}
