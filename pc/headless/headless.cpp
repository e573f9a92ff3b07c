// SPDX-License-Identifier: MIT
#include "pc/headless/headless.h"

#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/cp437.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/render.h"

namespace {

// The harness's key names: a PC key, pressed with these modifiers.
struct NamedKey {
    const char* name;
    PcKeyId key;
    int mods;
};
const NamedKey kNamedKeys[] = {
    {"Enter", PCK_ENTER, 0},       {"Esc", PCK_ESCAPE, 0},          {"Space", PCK_SPACE, 0},
    {"Tab", PCK_TAB, 0},           {"Backspace", PCK_BACKSPACE, 0}, {"Up", PCK_UP, 0},
    {"Down", PCK_DOWN, 0},         {"Left", PCK_LEFT, 0},           {"Right", PCK_RIGHT, 0},
    {"Home", PCK_HOME, 0},         {"End", PCK_END, 0},             {"PgUp", PCK_PGUP, 0},
    {"PgDn", PCK_PGDN, 0},         {"Ins", PCK_INSERT, 0},          {"Del", PCK_DELETE, 0},
    {"CtrlHome", PCK_HOME, PC_MOD_CTRL},  {"CtrlEnd", PCK_END, PC_MOD_CTRL},
    {"CtrlPgUp", PCK_PGUP, PC_MOD_CTRL},  {"CtrlPgDn", PCK_PGDN, PC_MOD_CTRL},
    {"CtrlLeft", PCK_LEFT, PC_MOD_CTRL},  {"CtrlRight", PCK_RIGHT, PC_MOD_CTRL},
    {"F11", PCK_F11, 0},           {"F12", PCK_F12, 0},
};

HeadlessKey press(const PcKey& key, int mods) {
    return {HeadlessKey::Press, key.code, key.extended, pcKeyWord(key, mods)};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// ---- the run

HeadlessOptions opts;
size_t nextKey;
FILE* logFile;

// The log's lines: the frame, then what happened.
void logEvent(const PcEvent& e) {
    if (!logFile) return;
    std::fprintf(logFile, "%u ", pcFrame());
    switch (e.kind) {
        case PC_EVENT_MODE:
            std::fprintf(logFile, "mode %X\n", e.mode);
            break;
        case PC_EVENT_DAC:
            std::fprintf(logFile, "dac %d %d ", e.first, e.count);
            for (int k = 0; k < e.count * 3; k++) std::fprintf(logFile, "%02x", pcDac[e.first * 3 + k]);
            std::fputc('\n', logFile);
            break;
        case PC_EVENT_BELL:
            std::fputs("bell\n", logFile);
            break;
        case PC_EVENT_OPEN:
            std::fprintf(logFile, "open %s %s %s\n", e.name, e.text ? "text" : "binary", e.ok ? "ok" : "fail");
            break;
    }
}

void feedKey() {
    if (nextKey == opts.keys.size()) pcExit(PC_EXIT_NO_INPUT);  // waits for a key nobody will press
    const HeadlessKey& k = opts.keys[nextKey++];
    switch (k.kind) {
        case HeadlessKey::Break:
            pcCtrlBreak();
            break;
        case HeadlessKey::Raw:
            pcRawScan(uint8_t(k.scan));
            break;
        case HeadlessKey::Press:
            pcKeyDown(uint8_t(k.scan), k.extended, uint16_t(k.word));
            pcKeyUp(uint8_t(k.scan), k.extended);
            break;
        case HeadlessKey::Tap:
            pcPointerTap(k.col, k.row);
            break;
        case HeadlessKey::Scroll:
            pcPointerScroll(k.row);
            break;
    }
}

void idle(int reason) {
    if (reason == PC_IDLE_FRAME) pcAdvanceFrame();
    else feedKey();
}

// ---- the dumps

// Says on stderr that `path` could not be written, with the host's reason
// when it gave one; returns false.
bool cannotWrite(const std::string& path, int error) {
    std::fprintf(stderr, "%s: cannot write %s%s%s\n", program_invocation_short_name, path.c_str(), error ? ": " : "",
                 error ? std::strerror(error) : "");
    return false;
}

// Closes a dump file: true when every byte reached it (a full disk shows
// only here, when the buffer is flushed).
bool finish(FILE* f, const std::string& path) {
    errno = 0;
    bool ok = std::fflush(f) == 0 && !std::ferror(f);  // a failed flush tries again and gives its reason
    int error = errno;
    if (std::fclose(f) != 0 && ok) ok = false, error = errno;
    return ok || cannotWrite(path, error);
}

FILE* create(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) cannotWrite(path, errno);
    return f;
}

bool dumpText(const std::string& path) {
    FILE* f = create(path);
    if (!f) return false;
    for (int row = 0; row < PC_TEXT_ROWS; row++) {
        for (int col = 0; col < PC_TEXT_COLS; col++) {
            char utf8[4];
            std::fwrite(utf8, 1, pcCp437Utf8(pcTextMem[(row * PC_TEXT_COLS + col) * 2], utf8), f);
        }
        std::fputc('\n', f);
    }
    return finish(f, path);
}

bool dumpAttrs(const std::string& path) {
    FILE* f = create(path);
    if (!f) return false;
    for (int row = 0; row < PC_TEXT_ROWS; row++) {
        for (int col = 0; col < PC_TEXT_COLS; col++) {
            std::fprintf(f, "%02X", pcTextMem[(row * PC_TEXT_COLS + col) * 2 + 1]);
        }
        std::fputc('\n', f);
    }
    return finish(f, path);
}

bool dumpRaw(const std::string& path, const void* data, size_t size) {
    FILE* f = create(path);
    if (!f) return false;
    if (std::fwrite(data, 1, size, f) != size) {  // a block this large is written at once
        int error = errno;
        std::fclose(f);
        return cannotWrite(path, error);
    }
    return finish(f, path);
}

bool dumpPng(const std::string& path) {
    static uint32_t rgb[PC_RENDER_MAX_WIDTH * PC_RENDER_MAX_HEIGHT];
    int width, height;
    pcRender(rgb, &width, &height);
    errno = 0;
    return pcWritePng(path.c_str(), rgb, width, height) == 0 || cannotWrite(path, errno);
}

void shutdown(int status) {
    bool ok = true;
    if (!opts.text.empty()) ok &= dumpText(opts.text);
    if (!opts.attrs.empty()) ok &= dumpAttrs(opts.attrs);
    if (!opts.png.empty()) ok &= dumpPng(opts.png);
    if (!opts.vram.empty()) ok &= dumpRaw(opts.vram, pcVgaMem, PC_VGA_SIZE);
    if (!opts.dac.empty()) ok &= dumpRaw(opts.dac, pcDac, sizeof pcDac);
    if (logFile) {
        std::fprintf(logFile, "%u end %d\n", pcFrame(), status);
        ok &= finish(logFile, opts.log);
        logFile = nullptr;
    }
    // A run whose dumps are missing must not pass for the program's result.
    if (!ok) {
        std::fflush(nullptr);
        std::_Exit(PC_EXIT_DUMP_FAILED);
    }
}

const PcHost kHost = {idle, nullptr, logEvent, shutdown};

// A whole number of at most three digits, with a sign if `sign`, that
// fills `text`.
bool smallNumber(const std::string& text, bool sign, int& n) {
    size_t k = sign && !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() <= k || text.size() - k > 3 || text.find_first_not_of("0123456789", k) != std::string::npos)
        return false;
    n = std::atoi(text.c_str());
    return true;
}

// "tap:COL,ROW" (1-based cells of the text page) and "scroll:N" (lines,
// negative for up): the pointer's tokens.
bool parsePointer(const std::string& token, HeadlessKey& key) {
    if (token.compare(0, 4, "tap:") == 0) {
        const size_t comma = token.find(',');
        int col, row;
        if (comma == std::string::npos || !smallNumber(token.substr(4, comma - 4), false, col) ||
            !smallNumber(token.substr(comma + 1), false, row) || col < 1 || col > PC_TEXT_COLS || row < 1 ||
            row > PC_TEXT_ROWS)
            return false;
        key = {HeadlessKey::Tap, 0, 0, 0, col - 1, row - 1};
        return true;
    }
    int lines;
    if (token.compare(0, 7, "scroll:") == 0 && smallNumber(token.substr(7), true, lines) && lines) {
        key = {HeadlessKey::Scroll, 0, 0, 0, 0, lines};
        return true;
    }
    return false;
}

}  // namespace

bool headlessKey(const std::string& token, HeadlessKey& key) {
    for (const NamedKey& k : kNamedKeys) {
        if (token == k.name) {
            key = press(pcKey(k.key), k.mods);
            return true;
        }
    }
    // CtrlA to CtrlZ: a letter key with Ctrl, which types its control character.
    if (token.size() == 5 && token.compare(0, 4, "Ctrl") == 0 && token[4] >= 'A' && token[4] <= 'Z') {
        key = press(*pcKeyForChar(char(token[4] - 'A' + 'a')), PC_MOD_CTRL);
        return true;
    }
    if (token == "CtrlBreak") {
        key = {HeadlessKey::Break, 0, 0, 0};
        return true;
    }
    if (token.size() >= 2 && token[0] == 'F' && token.find_first_not_of("0123456789", 1) == std::string::npos) {
        int n = std::atoi(token.c_str() + 1);
        if (n >= 1 && n <= 10) {
            key = press(pcKey(PcKeyId(PCK_F1 + n - 1)), 0);
            return true;
        }
        return false;
    }
    if (token.size() == 1 && token[0] > 0x20 && token[0] < 0x7F) {
        const PcKey* typed = pcKeyForChar(token[0]);
        key = press(*typed, (typed->normal & 0xFF) == uint8_t(token[0]) ? 0 : PC_MOD_SHIFT);
        return true;
    }
    if (parsePointer(token, key)) return true;
    if (token.size() == 7 && token.compare(0, 5, "scan:") == 0) {
        int hi = hexDigit(token[5]), lo = hexDigit(token[6]);
        if (hi < 0 || lo < 0) return false;
        key = {HeadlessKey::Raw, unsigned(hi * 16 + lo), 0, 0};
        return true;
    }
    return false;
}

bool headlessParse(int argc, char** argv, HeadlessOptions& o, std::string& error) {
    for (int k = 1; k < argc; k++) {
        std::string option = argv[k];
        if (k + 1 >= argc) {
            error = option.rfind("--", 0) == 0 ? "option " + option + " needs a value" : "unknown argument " + option;
            return false;
        }
        std::string value = argv[++k];
        if (option == "--dir") {
            o.dir = value;
        } else if (option == "--keys") {
            size_t pos = 0;
            while ((pos = value.find_first_not_of(" \t\n", pos)) != std::string::npos) {
                size_t end = value.find_first_of(" \t\n", pos);
                std::string token = value.substr(pos, end - pos);
                HeadlessKey key;
                if (!headlessKey(token, key)) {
                    error = "unknown key token '" + token + "'";
                    return false;
                }
                o.keys.push_back(key);
                pos = end;
            }
        } else if (option == "--heap") {
            // Plain decimal digits only: no sign, blank, base prefix or exponent.
            bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
            errno = 0;
            unsigned long long bytes = digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
            if (errno || bytes == 0) {
                error = "--heap takes a positive number of bytes, not '" + value + "'";
                return false;
            }
            o.heap = size_t(bytes);
        } else if (option == "--text") {
            o.text = absolute(value);
        } else if (option == "--attrs") {
            o.attrs = absolute(value);
        } else if (option == "--png") {
            o.png = absolute(value);
        } else if (option == "--vram") {
            o.vram = absolute(value);
        } else if (option == "--dac") {
            o.dac = absolute(value);
        } else if (option == "--log") {
            o.log = absolute(value);
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}

int headlessStart(const HeadlessOptions& options, std::string& error) {
    opts = options;
    nextKey = 0;
    if (!opts.log.empty() && !(logFile = std::fopen(opts.log.c_str(), "w"))) {
        error = "cannot write " + opts.log + ": " + std::strerror(errno);
        return PC_EXIT_DUMP_FAILED;
    }
    if (!opts.dir.empty() && pcSetDosDirectory(opts.dir.c_str()) != 0) {
        error = "cannot enter " + opts.dir + ": " + std::strerror(errno);
        return PC_EXIT_USAGE;
    }
    pcSetHeapCapacity(opts.heap);
    pcSetHost(&kHost);
    return 0;
}
