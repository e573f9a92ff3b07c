// SPDX-License-Identifier: MIT
// Authors' text made into the reader's: UTF-8 (or ASCII) with LF or CR LF
// line ends becomes code page 437 lines that fit the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The widest line a document gets: the pager shows 80 columns, and 78 leave
// a margin.
constexpr int kDocumentWidth = 78;

struct TextError {
    int line, column;  // 1-based; the column counts characters
    std::string what;
};

struct Document {
    std::vector<std::string> lines;  // code page 437, without their ends
    int replaced = 0;    // characters given their usual equivalents
    int wrapped = 0;     // source lines wrapped at word boundaries
    int tabs = 0;        // tabs expanded to blanks
    int lfEnds = 0;      // lines that ended in LF alone
};

// Replaces the characters code page 437 lacks but has a usual equivalent
// for (dashes, curly quotes, the ellipsis, blanks of other widths) in UTF-8
// text, leaving the rest as it is; adds the number replaced to *count.
std::string replaceCommon(std::string_view utf8, int* count);

// Converts a document, wrapping longer lines at word boundaries to `width`
// columns; short and blank lines stay as they are. Returns the characters
// that have no place in code page 437 text (at most `mostErrors` of them,
// and one more entry saying how many were left out).
std::vector<TextError> convertDocument(std::string_view utf8, int width, Document& doc, size_t mostErrors = 20);

// Cuts `lines` into parts of at most `most` lines, each ending at a blank
// line where one lies in its second half. One part when they fit.
std::vector<std::vector<std::string>> splitParts(const std::vector<std::string>& lines, size_t most);

// The lines as a DOS text file: each ends in CR LF.
std::string dosText(const std::vector<std::string>& lines);
