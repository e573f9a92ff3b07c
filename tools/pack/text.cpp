// SPDX-License-Identifier: MIT
#include "tools/pack/text.h"

#include <cstdio>

#include "pc/cp437.h"

namespace {

// A no-break blank while its line is wrapped; a blank once it is written.
// FFh is otherwise only ever the no-break blank of code page 437 itself,
// which the table below turns into this.
constexpr char kNoBreak = char(0xFF);

struct Replacement {
    char32_t from;
    const char* to;  // UTF-8
};

// What writers of plain text have always typed for these.
constexpr Replacement kCommon[] = {
    {0x00A0, " "}, {0x2007, " "}, {0x202F, " "},  // no-break blanks
    {0x2002, " "}, {0x2003, " "}, {0x2004, " "}, {0x2005, " "}, {0x2006, " "},
    {0x2008, " "}, {0x2009, " "}, {0x200A, " "},  // blanks of other widths
    {0x00AD, ""},  {0x200B, ""},  {0x200C, ""},  {0x200D, ""},  {0x2060, ""},  {0xFEFF, ""},  // invisible
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2212, "-"},  // hyphens, en dash, minus
    {0x2014, "--"}, {0x2015, "--"},                                            // em dash, bar
    {0x2018, "'"}, {0x2019, "'"}, {0x201A, "'"}, {0x201B, "'"}, {0x2032, "'"},
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""}, {0x2033, "\""},
    {0x2039, "<"}, {0x203A, ">"},
    {0x2026, "..."},
    {0x2022, "\u2219"},  // the bullet as code page 437 draws it
};

const Replacement* common(char32_t u) {
    for (const Replacement& r : kCommon)
        if (r.from == u) return &r;
    return nullptr;
}

bool noBreak(char32_t u) { return u == 0x00A0 || u == 0x2007 || u == 0x202F; }

// A byte as "E9h", a character as "U+00E9".
std::string byteHex(uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", b);
    return text;
}
std::string codePoint(char32_t u) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(u));
    return text;
}

// Appends the code page 437 bytes of the replacement's characters (all in
// code page 437 by the table's making).
void appendReplacement(const Replacement& r, std::string& out) {
    for (const char* p = r.to; *p;) {
        char32_t u;
        p += pcUtf8Decode(p, std::char_traits<char>::length(p), &u);
        out += noBreak(r.from) ? kNoBreak : char(pcCp437Char(u));
    }
}

// Converts one source line; errors name its characters by their column.
std::string convertLine(std::string_view s, int lineNo, Document& doc, std::vector<TextError>& errors) {
    std::string out;
    int column = 1;
    for (size_t i = 0; i < s.size(); column++) {
        char32_t u;
        const int n = pcUtf8Decode(s.data() + i, s.size() - i, &u);
        if (n <= 0) {
            errors.push_back({lineNo, column, "not UTF-8: a byte " + byteHex(uint8_t(s[i]))});
            i++;
            continue;
        }
        std::string_view written = s.substr(i, size_t(n));
        i += size_t(n);
        int byte;
        if (u >= 0x20 && u < 0x7F) {
            out += char(u);  // code page 437 is ASCII there
        } else if (u == '\t') {
            out.append(8 - out.size() % 8, ' ');
            doc.tabs++;
        } else if (const Replacement* r = common(u)) {
            appendReplacement(*r, out);
            doc.replaced++;
        } else if ((byte = pcCp437Char(u)) >= 0) {
            out += char(byte);
        } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            errors.push_back({lineNo, column, "a control character, " + codePoint(u)});
        } else {
            errors.push_back({lineNo, column, "'" + std::string(written) + "' (" + codePoint(u) + ") is not in code page 437"});
        }
    }
    return out;
}

void push(std::string line, Document& doc) {
    for (char& c : line)
        if (c == kNoBreak) c = ' ';
    doc.lines.push_back(std::move(line));
}

// Wraps a line at its last blank that leaves at most `width` columns before
// it, over and over; a word longer than a line is cut. The line's own
// indent is no place to break, and no piece begins or ends in blanks.
void wrap(std::string s, size_t width, Document& doc) {
    if (s.size() <= width) return push(std::move(s), doc);
    doc.wrapped++;
    const char* const blanks = " \xFF";
    size_t indent = s.find_first_not_of(' ');
    s.erase(s.find_last_not_of(blanks) + 1);
    while (s.size() > width) {
        size_t cut = s.rfind(' ', width);
        if (cut == std::string::npos || cut <= indent) cut = width;
        push(s.substr(0, s.find_last_not_of(blanks, cut - 1) + 1), doc);
        s.erase(0, s.find_first_not_of(blanks, cut));
        indent = 0;
    }
    push(std::move(s), doc);
}

bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string replaceCommon(std::string_view utf8, int* count) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t u;
        const int n = pcUtf8Decode(utf8.data() + i, utf8.size() - i, &u);
        const size_t length = n > 0 ? size_t(n) : 1;
        if (const Replacement* r = n > 0 ? common(u) : nullptr) {
            out += r->to;
            ++*count;
        } else {
            out += utf8.substr(i, length);
        }
        i += length;
    }
    return out;
}

std::vector<TextError> convertDocument(std::string_view utf8, int width, Document& doc, size_t mostErrors) {
    std::vector<TextError> errors;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);  // a byte-order mark says only "UTF-8"
    int lineNo = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        size_t end = utf8.find('\n', pos);
        std::string_view line = utf8.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? utf8.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        else if (end != std::string_view::npos) doc.lfEnds++;
        wrap(convertLine(line, ++lineNo, doc, errors), size_t(width), doc);
    }
    if (errors.size() > mostErrors) {
        const size_t more = errors.size() - mostErrors;
        errors.resize(mostErrors);
        errors.push_back({errors.back().line, errors.back().column,
                          "and " + std::to_string(more) + " more such faults in the file"});
    }
    return errors;
}

std::vector<std::vector<std::string>> splitParts(const std::vector<std::string>& lines, size_t most) {
    std::vector<std::vector<std::string>> parts;
    size_t start = 0;
    while (lines.size() - start > most) {
        size_t end = start + most;
        for (size_t b = end; b > start + most / 2; b--) {
            if (blank(lines[b - 1])) {
                end = b;
                break;
            }
        }
        parts.emplace_back(lines.begin() + long(start), lines.begin() + long(end));
        start = end;
    }
    parts.emplace_back(lines.begin() + long(start), lines.end());
    return parts;
}

std::string dosText(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}
