// SPDX-License-Identifier: MIT
#include "tools/pack/pack.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "list/list.h"
#include "pc/cp437.h"
#include "readfile/manifest.h"
#include "tools/check/check.h"
#include "tools/files/files.h"
#include "tools/gif/gifwrite.h"
#include "tools/pack/folder.h"
#include "tools/pack/names.h"
#include "tools/pack/text.h"
#include "tools/picture/picture.h"
#include "vgl/vglgifmem.h"

namespace {

// Bounds on what is read, past anything an author means: a document of
// 16 MiB already makes hundreds of parts, more than any menu holds.
constexpr size_t kMostManifest = 1 << 20;
constexpr size_t kMostDocument = 16 << 20;
// The shift is done in int: 256 << 20 is 268435456, which fits, but a bound of 2 GiB would need a
// size_t on the left.
constexpr size_t kMostPicture = 256 << 20;

enum Role { DOCUMENT, INTRO, PICTURE };
// Indexed by Role, so the two lists must keep the same order.
const char* const kRoleNames[] = {"a document", "the intro page", "a picture"};

// A file of the author's that the manifest names, and what it becomes.
struct Source {
    std::string found;    // its name in the folder
    Role role;
    int line;             // where the manifest first names it
    // Filled for documents and the intro page; parts[k] is written under names[k].
    std::vector<std::vector<std::string>> parts;  // a document's lines, part by part
    std::string kind;     // a picture's format
    ScreenPicture screen; // a picture as the screen shows it
    // When this is not empty, writePicture writes it and leaves `screen` unused.
    std::vector<uint8_t> copied;  // or a GIF the reader takes, as it is
    std::string notes;    // what was changed
    std::vector<std::string> names;  // the DOS names written from it
};

// The state of one run, handed by reference from stage to stage. A stage tells the faults it meets
// and counts them in `errors`; prepare and writePackage look at that count before going on, so an
// author sees several faults from one run. `job` is a reference and must outlive the Packer.
struct Packer {
    const PackJob& job;
    std::FILE* problems;
    std::string manifestName;     // package.ini as the author's folder spells it
    std::string manifestText;     // after the characters replaced
    int manifestReplaced = 0;
    Manifest manifest;
    std::vector<Source> sources;
    // Holds indexes, not pointers, because `sources` may move its elements as it grows. It relies
    // on a manifest line naming one file at most.
    std::map<int, size_t> sourceAt;  // the source each line of the manifest names
    // Held back until the package is in place, so a failed run reports no file as written.
    std::vector<std::string> reportLines;
    std::string checkSummary;  // what the check of the package made found
    std::string licence;       // the folder's LICENSE, copied as it is
    int errors = 0;

    std::string sourcePath(const std::string& name) const { return job.source + "/" + name; }
    void error(const std::string& where, const std::string& what) {
        std::fprintf(problems, "%s: error: %s\n", where.c_str(), what.c_str());
        errors++;
    }
    // Warnings are not counted in `errors`, so they do not stop the package.
    void warning(const std::string& where, const std::string& what) {
        std::fprintf(problems, "%s: warning: %s\n", where.c_str(), what.c_str());
    }
    void manifestError(int line, const std::string& what) {
        error(sourcePath(manifestName) + ":" + std::to_string(line), what);
    }
};

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The cast keeps characters from 128 up from turning negative where char is signed. pcCp437Utf8
// gives the number of bytes it put in `buf`, and four hold any UTF-8 character.
std::string utf8(const std::string& cp437) {
    std::string out;
    char buf[4];
    for (char c : cp437) out.append(buf, pcCp437Utf8(uint8_t(c), buf));
    return out;
}

// ---- reading the author's manifest

bool readManifest(Packer& p) {
    if (std::string e = findAuthorFile(p.job.source, "package.ini", p.manifestName); !e.empty()) {
        p.error(p.job.source, "no package.ini: the manifest gives the menus and the files they open");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (std::string e = readWholeFile(p.sourcePath(p.manifestName), kMostManifest, bytes); !e.empty()) {
        p.error(p.sourcePath(p.manifestName), e);
        return false;
    }
    // Replaced before parsing, so file names in the manifest already have the plain characters
    // that findAuthorFile compares with. The text is kept because rewriteManifest walks it again
    // by line number.
    p.manifestText = replaceCommon(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                   &p.manifestReplaced);
    std::vector<ManifestError> errors;
    parseManifest(p.manifestText.data(), p.manifestText.size(), p.manifest, errors);
    for (const ManifestError& e : errors) p.manifestError(e.line, e.text);
    return errors.empty();
}

// Every file the manifest names, once each, in the order it names them.
void gatherSources(Packer& p) {
    struct Named {
        int line;
        std::string name;
        Role role;
    };
    std::vector<Named> named;
    if (!p.manifest.splash.text.empty()) named.push_back({p.manifest.splash.line, p.manifest.splash.text, PICTURE});
    if (!p.manifest.intro.text.empty()) named.push_back({p.manifest.intro.line, p.manifest.intro.text, INTRO});
    for (const ManifestMenu& menu : p.manifest.menus) {
        for (const ManifestEntry& e : menu.entries) {
            if (e.kind == ENTRY_DOC) named.push_back({e.line, e.file, DOCUMENT});
            if (e.kind == ENTRY_PICTURE) named.push_back({e.line, e.file, PICTURE});
        }
    }
    // The splash and intro are stored apart from the menus and may stand anywhere in the file.
    // Line order makes Source::line the first mention, and it decides which file dosStems serves
    // first when two want the same name.
    std::stable_sort(named.begin(), named.end(), [](const Named& a, const Named& b) { return a.line < b.line; });
    for (const Named& n : named) {
        std::string found;
        // Goes on after a missing file, so that all of them are told in one run.
        if (std::string e = findAuthorFile(p.job.source, n.name, found); !e.empty()) {
            p.manifestError(n.line, e);
            continue;
        }
        // Compared by the folder's own spelling: entries for Coast.txt and coast.txt that both
        // lead to one file share one source, converted and written once.
        auto same = std::find_if(p.sources.begin(), p.sources.end(), [&](const Source& s) { return s.found == found; });
        if (same == p.sources.end()) {
            // The values go by position and must follow the order of Source's members. Adding an
            // element may move the others, so `same` is taken anew afterwards.
            p.sources.push_back({found, n.role, n.line, {}, {}, {}, {}, {}, {}});
            same = p.sources.end() - 1;
        } else if (same->role != n.role) {
            p.manifestError(n.line, "'" + n.name + "' is " + kRoleNames[n.role] + " here and " + kRoleNames[same->role] +
                                        " on line " + std::to_string(same->line));
        }
        p.sourceAt[n.line] = size_t(same - p.sources.begin());
    }
}

// The folder's other files: its LICENSE goes with the package, as the
// bundled one's does; anything else no entry names is left out, and said so.
void gatherOthers(Packer& p) {
    for (const std::string& name : folderFiles(p.job.source)) {
        // A LICENSE that an entry names is already a source, so it is converted like any document
        // and not copied a second time.
        if (name == p.manifestName ||
            std::any_of(p.sources.begin(), p.sources.end(), [&](const Source& s) { return s.found == name; })) {
            continue;
        }
        std::string upper = name;
        for (char& c : upper) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        // Any letter case will do, but the whole name must match: License is taken, LICENSE.txt is
        // left out with a warning.
        if (upper == "LICENSE") p.licence = name;
        else p.warning(p.sourcePath(name), "no entry names this file: it is left out");
    }
}

// ---- documents

std::string documentNotes(const Document& doc, bool ascii, int width) {
    // Only what happened is listed, as in "2 characters replaced, LF line ends to CR LF"; with
    // nothing to tell, the note is "as it was".
    std::vector<std::string> notes;
    if (!ascii) notes.push_back("UTF-8 to code page 437");
    if (doc.replaced) notes.push_back(plural(doc.replaced, "character", "characters") + " replaced");
    if (doc.wrapped) notes.push_back(plural(doc.wrapped, "line", "lines") + " wrapped at " + std::to_string(width) + " columns");
    if (doc.tabs) notes.push_back(plural(doc.tabs, "tab", "tabs") + " expanded");
    if (doc.lfEnds) notes.push_back("LF line ends to CR LF");
    std::string out;
    for (const std::string& n : notes) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "as it was" : out;
}

void convertDocument(Packer& p, Source& s) {
    std::vector<uint8_t> bytes;
    const std::string path = p.sourcePath(s.found);
    if (std::string e = readWholeFile(path, kMostDocument, bytes); !e.empty()) return p.error(path, e);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const int width = s.role == INTRO ? MANIFEST_INTRO_WIDTH : kDocumentWidth;
    Document doc;
    // This calls the other convertDocument, chosen by its arguments. `text` only points into
    // `bytes`, which must stay unchanged until the conversion is done.
    for (const TextError& e : convertDocument(text, width, doc)) {
        p.error(path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column), e.what);
    }
    // Bytes below 0x80 are the same text in UTF-8 and code page 437, so such a document gets no
    // note of a conversion.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; });
    s.notes = documentNotes(doc, ascii, width);
    // Counted after wrapping, so an intro page with few but long lines can still be too long.
    if (s.role == INTRO && doc.lines.size() > size_t(MANIFEST_INTRO_LINES)) {
        p.error(path + ":" + std::to_string(MANIFEST_INTRO_LINES + 1),
                "the intro page shows " + std::to_string(MANIFEST_INTRO_LINES) + " lines of " + std::to_string(width) +
                    " columns; this one has " + std::to_string(doc.lines.size()));
    }
    // The intro page has no menu entry that could be repeated for each part, so it always stays
    // whole.
    s.parts = s.role == INTRO ? std::vector<std::vector<std::string>>{doc.lines}
                              : splitParts(doc.lines, size_t(MaxFileSize));
}

// ---- names

void giveNames(Packer& p) {
    // Runs after the conversions, since the extensions depend on a picture's format and on how
    // many parts a document came to. Requests, stems and sources share one index.
    std::vector<NameRequest> requests;
    for (const Source& s : p.sources) {
        NameRequest r{s.found, {}};
        if (s.role == PICTURE) {
            const std::string kept = keptExtension(s.found, "gif");
            // Only a GIF keeps its extension: map.png becomes map.gif, and a GIF with no extension
            // gets one.
            r.extensions = {s.kind == "GIF" && !kept.empty() ? kept : "gif"};
        }
        // notes.md keeps "md", notes.text gets "txt" as four letters are too many for DOS, and a
        // name without an extension stays without.
        if (s.role != PICTURE && s.parts.size() == 1) r.extensions = {keptExtension(s.found, "txt")};
        if (s.role != PICTURE && s.parts.size() > 1) {
            // A coast.txt in three parts asks for pt1, pt2 and pt3 under one stem, so dosStems
            // must find a stem that is free for all three.
            for (size_t k = 1; k <= s.parts.size(); k++) r.extensions.push_back(partExtension(int(k)));
        }
        requests.push_back(std::move(r));
    }
    // The manifest is written under this name whatever the author called it, so no source may take
    // it.
    const std::vector<std::string> stems = dosStems(requests, {"package.ini"});
    for (size_t k = 0; k < p.sources.size(); k++) {
        for (const std::string& e : requests[k].extensions) p.sources[k].names.push_back(dosFileName(stems[k], e));
    }
}

// ---- the manifest, rewritten

// The manifest as written, but for the lines that name files: those name
// the package's files, and a document in parts has an entry for each.
// `from` gets the source line of each line written.
std::string rewriteManifest(const Packer& p, std::vector<int>& from, int& renamed, int& split) {
    std::map<int, std::vector<std::string>> lines;
    auto value = [&](const ManifestValue& v, const char* key) {
        if (v.text.empty()) return;
        // at() finds each line because gatherSources recorded every file it found and prepare
        // stopped if one was missing.
        const Source* s = &p.sources[p.sourceAt.at(v.line)];
        lines[v.line] = {std::string(key) + " = " + s->names[0]};
        // The comparison adds 0 or 1. A change of letter case alone counts as a new name too.
        renamed += s->names[0] != v.text;
    };
    value(p.manifest.splash, "splash");
    value(p.manifest.intro, "intro");
    for (const ManifestMenu& menu : p.manifest.menus) {
        for (const ManifestEntry& e : menu.entries) {
            if (e.kind != ENTRY_DOC && e.kind != ENTRY_PICTURE) continue;
            const Source* s = &p.sources[p.sourceAt.at(e.line)];
            const std::string key = e.kind == ENTRY_DOC ? "doc = " : "picture = ";
            std::vector<std::string>& out = lines[e.line];
            for (size_t k = 0; k < s->names.size(); k++) {
                const std::string part = s->names.size() > 1 ? ", part " + std::to_string(k + 1) : "";
                // Labels are held in code page 437 once parsed, while the manifest is written in
                // UTF-8. With two parts, the entry Coast gives "doc = Coast, part 1 | coast.pt1"
                // and the same for part 2.
                out.push_back(key + utf8(e.label) + part + " | " + s->names[k]);
            }
            renamed += s->names[0] != e.file;
            // Counts entries, not files: a split document that two entries open adds two.
            split += s->names.size() > 1;
        }
    }
    std::string text;
    int lineNo = 0;
    for (size_t at = 0; at < p.manifestText.size();) {
        size_t end = p.manifestText.find('\n', at);
        // The end lies past the line feed, so `line` keeps its ending; a last line without one
        // runs to the end of the text.
        end = end == std::string::npos ? p.manifestText.size() : end + 1;
        const std::string line = p.manifestText.substr(at, end - at);
        at = end;
        lineNo++;
        auto it = lines.find(lineNo);
        if (it == lines.end()) {
            text += line;
            from.push_back(lineNo);
            continue;
        }
        // New lines take the ending of the line they replace, so a CR LF manifest stays one. A
        // last line with no ending gets a line feed.
        const std::string ending = line.size() >= 2 && line[line.size() - 2] == '\r' ? "\r\n" : "\n";
        for (const std::string& l : it->second) {
            text += l + ending;
            from.push_back(lineNo);
        }
    }
    return text;
}

// The new manifest must make its menus too: parts add entries, and longer
// labels. Its faults are told by the author's lines.
bool checkRewritten(Packer& p, const std::string& text, const std::vector<int>& from) {
    Manifest rewritten;
    std::vector<ManifestError> errors;
    parseManifest(text.data(), text.size(), rewritten, errors);
    for (const ManifestError& e : errors) {
        // Lines count from 1 and `from` from 0. A number outside the written lines is passed on as
        // it is.
        const int line = e.line >= 1 && size_t(e.line) <= from.size() ? from[size_t(e.line - 1)] : e.line;
        p.manifestError(line, e.text + " once documents are split in parts of " + std::to_string(MaxFileSize) + " lines");
    }
    return errors.empty();
}

// ---- writing

std::string partNote(const Source& s, size_t k) {
    if (s.parts.size() == 1) return "";
    size_t first = 1;
    // These are lines after wrapping, not the author's. With parts of 400, 400 and 100 lines, the
    // third starts at 1 + 800 = 801 and ends at 801 + 100 - 1 = 900.
    for (size_t j = 0; j < k; j++) first += s.parts[j].size();
    return ", part " + std::to_string(k + 1) + " of " + std::to_string(s.parts.size()) + " (lines " + std::to_string(first) +
           " to " + std::to_string(first + s.parts[k].size() - 1) + ")";
}

void noteWritten(Packer& p, const std::string& name, const std::string& text) {
    // The file still lies in the temporary folder, but the report is read once it has moved, so
    // OUT_DIR is named.
    p.reportLines.push_back(p.job.out + "/" + name + ": " + text);
}

void writeDocument(Packer& p, const Staging& staging, const Source& s) {
    for (size_t k = 0; k < s.parts.size(); k++) {
        const std::string bytes = dosText(s.parts[k]);
        if (std::string e = writeWholeFile(staging.temporary + "/" + s.names[k], bytes.data(), bytes.size()); !e.empty()) {
            // Stops at the first file that cannot be written; writePackage sees the count and ends
            // as well.
            return p.error(p.job.out, e);
        }
        noteWritten(p, s.names[k], "from '" + s.found + "'" + partNote(s, k) + ": " + s.notes);
    }
}

// ---- pictures

void convertPicture(Packer& p, Source& s) {
    const std::string path = p.sourcePath(s.found);
    std::vector<uint8_t> bytes;
    Rgba image;
    std::string e = readWholeFile(path, kMostPicture, bytes);
    // A GIF the reader takes as it is keeps its own colours and pixels.
    if (e.empty() && !vglGifLayoutFault(bytes.data(), bytes.size())) {
        // Set by hand, because decodePicture, which would name the format, is skipped. giveNames
        // needs it to keep the extension.
        s.kind = "GIF";
        s.copied = std::move(bytes);
        s.notes = "copied as it was, in the reader's own GIF layout";
        return;
    }
    // Each step runs only while `e` is empty, so the first fault is the one told. The `true` below
    // asks for dithering.
    if (e.empty()) e = decodePicture(bytes, image, s.kind);
    if (e.empty()) e = makeScreenPicture(image, true, s.screen);
    if (!e.empty()) return p.error(path, e);
    int w, h;
    fittedSize(image.width, image.height, w, h);
    s.notes = std::to_string(image.width) + "x" + std::to_string(image.height) + " " + s.kind + " fitted to " +
              std::to_string(w) + "x" + std::to_string(h) + " of the screen on black, 256 colours";
}

void writePicture(Packer& p, const Staging& staging, const Source& s) {
    const ScreenPicture& screen = s.screen;
    const std::string to = staging.temporary + "/" + s.names[0];
    std::string e = !s.copied.empty() ? writeWholeFile(to, s.copied.data(), s.copied.size())
                                      : writeGif(to, screen.pixels.data(), screen.kWidth, screen.kHeight, screen.palette);
    if (!e.empty()) return p.error(p.job.out, e);
    noteWritten(p, s.names[0], "from '" + s.found + "': " + s.notes);
}

// ---- the package made, checked as readfile-check checks it

// Tells what the checker finds with OUT_DIR's name for the folder being
// made. Returns false when it finds an error.
bool checkMade(Packer& p, const Staging& staging) {
    std::vector<CheckMessage> messages;
    const int errors = checkPackage(staging.temporary, messages);
    for (CheckMessage m : messages) {
        // Messages name files under the temporary folder, which the author never sees:
        // "out.packing-71-0/a.txt" is told as "out/a.txt". A message that starts otherwise stays
        // as it is.
        if (m.file.compare(0, staging.temporary.size(), staging.temporary) == 0) {
            m.file = p.job.out + m.file.substr(staging.temporary.size());
        }
        std::fprintf(p.problems, "%s\n", checkLine(m).c_str());
    }
    // Errors of the check count like any others, so packFolder drops the package instead of
    // putting it in place.
    p.errors += errors;
    // `messages` holds errors and warnings together, so 5 messages with 2 errors leave 3 warnings.
    p.checkSummary = plural(errors, "error", "errors") + ", " +
                     plural(int(messages.size()) - errors, "warning", "warnings");
    return errors == 0;
}

// Everything but the writing: the manifest read, each file it names
// converted in memory, the names given and the manifest rewritten. Returns
// false after telling each fault.
bool prepare(Packer& p, std::string& manifest, std::string& manifestNotes) {
    if (!readManifest(p)) return false;
    gatherSources(p);
    // Unresolved names end the run here: the other files would be reported as unnamed, and the
    // rewriting needs a source for every line.
    if (p.errors) return false;
    gatherOthers(p);
    for (Source& s : p.sources) {
        if (s.role == PICTURE) convertPicture(p, s);
        else convertDocument(p, s);
    }
    // Faults of all the files are gathered first; names are given only when every conversion
    // succeeded.
    if (p.errors) return false;
    giveNames(p);
    std::vector<int> from;
    int renamed = 0, split = 0;
    manifest = rewriteManifest(p, from, renamed, split);
    manifestNotes = plural(renamed, "file name", "file names") + " rewritten";
    if (split) manifestNotes += ", " + plural(split, "document", "documents") + " in parts";
    if (p.manifestReplaced) manifestNotes += ", " + plural(p.manifestReplaced, "character", "characters") + " replaced";
    return checkRewritten(p, manifest, from);
}

// Writes the package into the staging folder and checks it there. Returns
// false after telling each fault.
bool writePackage(Packer& p, const Staging& staging, const std::string& manifest, const std::string& manifestNotes) {
    for (const Source& s : p.sources) {
        if (s.role == PICTURE) writePicture(p, staging, s);
        else writeDocument(p, staging, s);
        // prepare left the count at zero, so any error here comes from the file just written.
        if (p.errors) return false;
    }
    if (std::string e = writeWholeFile(staging.temporary + "/package.ini", manifest.data(), manifest.size()); !e.empty()) {
        p.error(p.job.out, e);
        return false;
    }
    noteWritten(p, "package.ini", "from '" + p.manifestName + "': " + manifestNotes);
    if (!p.licence.empty()) {
        std::vector<uint8_t> bytes;
        std::string e = readWholeFile(p.sourcePath(p.licence), kMostManifest, bytes);
        if (e.empty()) e = writeWholeFile(staging.temporary + "/LICENSE", bytes.data(), bytes.size());
        if (!e.empty()) {
            p.error(p.job.out, e);
            return false;
        }
        noteWritten(p, "LICENSE", "from '" + p.licence + "': copied as it was");
    }
    // Comes last, because the check needs the manifest and all the files it names in the folder.
    return checkMade(p, staging);
}

}  // namespace

// Checks both folders, prepares the whole package in memory, then fills a temporary folder and
// renames it into place. Nothing is written to disk before startStaging, so the returns above it
// have nothing to clean up.
int packFolder(const PackJob& job, std::FILE* report, std::FILE* problems) {
    // The values go by position, so a member added to Packer must get its place here too.
    Packer p{job, problems, {}, {}, 0, {}, {}, {}, {}, {}, {}, 0};
    Staging staging{job.out, {}, job.replace};
    if (std::string e = checkSourceFolder(job.source); !e.empty()) {
        p.error(job.source, e);
        return 1;
    }
    if (std::string e = checkOutFolder(job.source, staging); !e.empty()) {
        p.error(job.out, e);
        return 1;
    }
    std::string manifest, manifestNotes;
    if (!prepare(p, manifest, manifestNotes)) return 1;
    if (std::string e = startStaging(staging); !e.empty()) {
        p.error(job.out, e);
        return 1;
    }
    if (writePackage(p, staging, manifest, manifestNotes)) {
        // Reached only when the check found no error; warnings let the package through.
        if (std::string e = finishStaging(staging); !e.empty()) p.error(job.out, e);
    }
    // Covers a failed write, a failed check and a failed rename alike, since each of them adds to
    // the count. The temporary folder is then removed.
    if (p.errors) {
        abandonStaging(staging);
        return 1;
    }
    for (const std::string& line : p.reportLines) std::fprintf(report, "%s\n", line.c_str());
    std::fprintf(report, "readfile-pack: %s: %s written, checked: %s\n", job.out.c_str(),
                 plural(int(p.reportLines.size()), "file", "files").c_str(), p.checkSummary.c_str());
    return 0;
}
