// SPDX-License-Identifier: MIT
#include "tools/pack/names.h"

#include <algorithm>
#include <set>

#include "pc/cp437.h"

namespace {

// Letters of the Latin-1 Supplement as their plain letters (U+00C0 to
// U+00FF; '.' for the two signs among them).
constexpr char kLatin1Letters[] = "aaaaaaaceeeeiiiidnooooo.ouuuuyts" "aaaaaaaceeeeiiiidnooooo.ouuuuyty";

// Names DOS gives its devices: a file so named cannot be opened.
const std::set<std::string> kDevices = {"con", "prn", "aux", "nul", "com1", "com2", "com3", "com4", "com5",
                                        "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4",
                                        "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};

constexpr size_t kStem = 8, kExtension = 3;

// The name split at its last dot (a leading dot starts no extension).
void splitName(const std::string& name, std::string& stem, std::string& extension) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) dot = name.size();
    stem = name.substr(0, dot);
    extension = dot < name.size() ? name.substr(dot + 1) : "";
}

// The name's characters in lower case ASCII: accented Latin letters as
// their plain ones, anything but letters, digits, '-' and '_' as a blank.
std::string folded(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t u;
        const int n = pcUtf8Decode(utf8.data() + i, utf8.size() - i, &u);
        i += n > 0 ? size_t(n) : 1;
        if (n <= 0) u = ' ';
        if (u >= 'A' && u <= 'Z') u += 'a' - 'A';
        if (u >= 0xC0 && u <= 0xFF) u = char32_t(kLatin1Letters[u - 0xC0]);
        const bool keep = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        out += keep ? char(u) : ' ';
    }
    return out;
}

bool isDosStem(const std::string& s) {
    return !s.empty() && s.size() <= kStem && s.find(' ') == std::string::npos;
}

std::vector<std::string> words(const std::string& foldedStem) {
    std::vector<std::string> out;
    std::string word;
    for (char c : foldedStem + " ") {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) word += c;
        else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& w) {
    std::string s;
    for (const std::string& x : w) s += x;
    return s.substr(0, kStem);
}

// The words' beginnings, a letter of each in turn, until eight are taken.
std::string abbreviated(const std::vector<std::string>& w) {
    if (w.size() < 2) return "";
    std::vector<size_t> taken(w.size(), 0);
    for (size_t budget = kStem, k = 0, idle = 0; budget > 0 && idle < w.size(); k = (k + 1) % w.size()) {
        if (taken[k] < w[k].size()) {
            taken[k]++;
            budget--;
            idle = 0;
        } else {
            idle++;
        }
    }
    std::string s;
    for (size_t k = 0; k < w.size(); k++) s += w[k].substr(0, taken[k]);
    return s;
}

struct Names {
    std::set<std::string> used;

    bool free(const std::string& stem, const NameRequest& r) const {
        if (stem.empty() || kDevices.count(stem)) return false;
        return std::none_of(r.extensions.begin(), r.extensions.end(),
                            [&](const std::string& e) { return used.count(dosFileName(stem, e)); });
    }
    void take(const std::string& stem, const NameRequest& r) {
        for (const std::string& e : r.extensions) used.insert(dosFileName(stem, e));
    }
};

bool shareAName(const NameRequest& a, const NameRequest& b) {
    return std::any_of(a.extensions.begin(), a.extensions.end(), [&](const std::string& e) {
        return std::find(b.extensions.begin(), b.extensions.end(), e) != b.extensions.end();
    });
}

// One round: each request still without a stem takes its candidate when its
// names are free and no other such request would make one of them too, or
// (`firstComes`) when no earlier one takes them first.
void round(const std::vector<NameRequest>& requests, const std::vector<std::string>& candidates, bool firstComes,
           std::vector<std::string>& stems, Names& names) {
    std::vector<size_t> open;
    for (size_t k = 0; k < requests.size(); k++)
        if (stems[k].empty()) open.push_back(k);
    for (size_t k : open) {
        const bool clash = !firstComes && std::any_of(open.begin(), open.end(), [&](size_t j) {
            return j != k && candidates[j] == candidates[k] && shareAName(requests[j], requests[k]);
        });
        if (clash || !names.free(candidates[k], requests[k])) continue;
        stems[k] = candidates[k];
        names.take(stems[k], requests[k]);
    }
}

}  // namespace

std::vector<std::string> dosStems(const std::vector<NameRequest>& requests, const std::vector<std::string>& taken) {
    Names names;
    names.used.insert(taken.begin(), taken.end());
    std::vector<std::string> stems(requests.size());
    std::vector<std::string> own(requests.size()), plain(requests.size()), shortened(requests.size());
    for (size_t k = 0; k < requests.size(); k++) {
        std::string stem, extension;
        splitName(requests[k].longName, stem, extension);
        const std::string f = folded(stem);
        own[k] = isDosStem(f) ? f : "";
        plain[k] = joined(words(f));
        shortened[k] = abbreviated(words(f));
    }
    // A name that is already a DOS name is the author's choice: it stays, for
    // the first file that has it.
    round(requests, own, true, stems, names);
    round(requests, plain, false, stems, names);
    round(requests, shortened, false, stems, names);
    for (size_t k = 0; k < requests.size(); k++) {
        if (!stems[k].empty()) continue;
        const std::string base = plain[k].empty() ? "file" : plain[k];
        for (int n = 1; stems[k].empty(); n++) {
            const std::string number = std::to_string(n);
            const std::string stem = base.substr(0, kStem - number.size()) + number;
            if (names.free(stem, requests[k])) stems[k] = stem;
        }
        names.take(stems[k], requests[k]);
    }
    return stems;
}

std::string keptExtension(const std::string& longName, const std::string& fallback) {
    std::string stem, extension;
    splitName(longName, stem, extension);
    if (extension.empty()) return "";
    std::string f = folded(extension);
    const bool dos = f.size() <= kExtension && std::all_of(f.begin(), f.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    return dos ? f : fallback;
}

std::string partExtension(int n) { return (n < 10 ? "pt" : "p") + std::to_string(n); }

std::string dosFileName(const std::string& stem, const std::string& extension) {
    return extension.empty() ? stem : stem + "." + extension;
}
