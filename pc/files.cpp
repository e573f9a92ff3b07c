// SPDX-License-Identifier: MIT
// DOS files: names as DOS matches them, streams in text and binary mode.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/hostfs.h"
#include "pc/internal.h"

namespace {

// A stream: the reader's window on the buffer, and what only the machine sees.
struct Stream : PcFile {
    int file;  // the host's handle
    int text;
    int ended;  // end of file, a read error or 1Ah seen
    size_t unread;  // bytes of the file the stream may still read
    uint8_t buf[16384];
};

Stream* stream(PcFile* f) { return static_cast<Stream*>(f); }

void upper(std::string& s) {
    for (auto& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
}

// Finds the entry that DOS would open for `dosName`.
bool findEntry(const char* dosName, std::string& found) {
    struct Search {
        std::string dosName, want, have, found;
    } search{dosName, dosName, {}, {}};
    upper(search.want);
    auto each = [](const char* hostName, void* context) {
        auto& s = *static_cast<Search*>(context);
        s.have = hostName;
        upper(s.have);
        // Only a host name that is itself the short name matches: DOS never
        // sees a longer one.
        if (s.have == s.want) s.found = hostName;
        return s.found != s.dosName;  // the exact spelling wins
    };
    if (!pcHostEntries(each, &search) || search.found.empty()) return false;
    found = search.found;
    return true;
}

// The name as spelt is the entry the directory search would pick whenever it
// exists (the exact spelling wins), so it is tried first and the directory is
// read only when no entry has that spelling.
int openDosName(const char* dosName) {
    int file = pcHostOpen(dosName);
    if (file >= 0 || errno != ENOENT) return file;
    std::string found;
    return findEntry(dosName, found) ? pcHostOpen(found.c_str()) : -1;
}

// Text mode: drops CR bytes and cuts at the first 1Ah, in place. Returns the
// bytes kept.
size_t toText(Stream* s, size_t n) {
    if (auto* eof = static_cast<uint8_t*>(std::memchr(s->buf, 0x1A, n))) {
        n = size_t(eof - s->buf);
        s->ended = 1;
    }
    const uint8_t* end = s->buf + n;
    auto* w = static_cast<uint8_t*>(std::memchr(s->buf, 0x0D, n));
    if (!w) return n;
    // Moves each run between two CRs down over the CRs dropped so far.
    for (const uint8_t* r = w + 1; r < end;) {
        auto* cr = static_cast<const uint8_t*>(std::memchr(r, 0x0D, size_t(end - r)));
        size_t run = size_t((cr ? cr : end) - r);
        std::memmove(w, r, run);
        w += run;
        r += run + 1;
    }
    return size_t(w - s->buf);
}

}  // namespace

void pcDosName(const char* name, char out[13]) {
    const char* dot = std::strchr(name, '.');
    size_t stem = dot ? size_t(dot - name) : std::strlen(name);
    size_t n = 0;
    for (size_t k = 0; k < stem && k < 8; k++) out[n++] = name[k];
    if (dot) {
        out[n++] = '.';
        const char* ext = dot + 1;
        for (size_t k = 0; ext[k] && ext[k] != '.' && k < 3; k++) out[n++] = ext[k];
    }
    out[n] = 0;
}

int pcDosFind(const char* name, char* hostName, size_t size) {
    char dosName[13];
    pcDosName(name, dosName);
    if (!dosName[0] || std::strchr(dosName, '/')) return 0;
    std::string found = dosName;
    const int file = pcHostOpen(dosName);
    if (file >= 0) pcHostClose(file);
    if (file < 0 && errno == ENOENT && !findEntry(dosName, found)) return 0;
    if (found.size() >= size) return 0;
    std::memcpy(hostName, found.c_str(), found.size() + 1);
    return 1;
}

PcFile* pcOpenQuiet(const char* name, int text) {
    char dosName[13];
    pcDosName(name, dosName);
    int file = dosName[0] && !std::strchr(dosName, '/') ? openDosName(dosName) : -1;
    Stream* s = nullptr;
    if (file >= 0) {
        s = static_cast<Stream*>(std::malloc(sizeof(Stream)));
        if (!s) {
            pcHostClose(file);
        } else {
            s->file = file;
            s->text = text;
            s->ended = 0;
            s->unread = SIZE_MAX;
            s->pos = s->end = s->buf;
        }
    }
    return s;
}

int pcReadQuiet(const char* name, int text, size_t most, std::string& out) {
    PcFile* f = pcOpenQuiet(name, text);
    if (!f) return -1;
    pcLimitRead(f, most);
    char buf[16384];
    while (size_t n = pcRead(f, buf, sizeof buf)) out.append(buf, n);
    pcClose(f);
    return 0;
}

PcFile* pcOpen(const char* name, int text) {
    PcFile* f = pcOpenQuiet(name, text);
    pcEmit({PC_EVENT_OPEN, 0, 0, 0, name, text, f != nullptr});
    return f;
}

void pcClose(PcFile* f) {
    if (!f) return;
    pcHostClose(stream(f)->file);
    std::free(stream(f));
}

int pcFill(PcFile* f) {
    Stream* s = stream(f);
    size_t n = 0;
    while (!n) {
        if (s->ended || !s->unread) {
            s->pos = s->end = s->buf;
            return -1;
        }
        const size_t got = pcHostRead(s->file, s->buf, std::min(sizeof s->buf, s->unread));
        if (!got) {  // a read error ends the file like its end
            s->ended = 1;
            continue;
        }
        s->unread -= got;
        n = s->text ? toText(s, got) : got;
    }
    s->pos = s->buf + 1;
    s->end = s->buf + n;
    return s->buf[0];
}

void pcLimitRead(PcFile* f, size_t bytes) { stream(f)->unread = bytes; }

size_t pcRead(PcFile* f, void* dst, size_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < n) {
        size_t have = size_t(f->end - f->pos);
        if (!have) {
            int c = pcFill(f);
            if (c < 0) break;
            out[done++] = uint8_t(c);
            continue;
        }
        size_t take = have < n - done ? have : n - done;
        std::memcpy(out + done, f->pos, take);
        f->pos += take;
        done += take;
    }
    return done;
}
