#include "pc/headless/headless.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/render.h"

namespace {

struct NamedKey {
    const char* name;
    unsigned scan;
    int extended;
    unsigned word;
};

// Key words as the BIOS gives them; the grey keys carry E0h on the wire.
const NamedKey kNamedKeys[] = {
    {"Enter", 0x1C, 0, 0x1C0D},    {"Esc", 0x01, 0, 0x011B},       {"Space", 0x39, 0, 0x3920},
    {"Tab", 0x0F, 0, 0x0F09},      {"Backspace", 0x0E, 0, 0x0E08}, {"Up", 0x48, 1, 0x4800},
    {"Down", 0x50, 1, 0x5000},     {"Left", 0x4B, 1, 0x4B00},      {"Right", 0x4D, 1, 0x4D00},
    {"Home", 0x47, 1, 0x4700},     {"End", 0x4F, 1, 0x4F00},       {"PgUp", 0x49, 1, 0x4900},
    {"PgDn", 0x51, 1, 0x5100},     {"Ins", 0x52, 1, 0x5200},       {"Del", 0x53, 1, 0x5300},
    {"CtrlHome", 0x47, 1, 0x7700}, {"CtrlEnd", 0x4F, 1, 0x7500},   {"CtrlPgUp", 0x49, 1, 0x8400},
    {"CtrlPgDn", 0x51, 1, 0x7600}, {"CtrlLeft", 0x4B, 1, 0x7300},  {"CtrlRight", 0x4D, 1, 0x7400},
    {"F11", 0x57, 0, 0x8500},      {"F12", 0x58, 0, 0x8600},       {"CtrlC", 0x2E, 0, PC_KEY_CTRL_C},
};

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

void logLine(const char* text) {
    if (logFile) std::fprintf(logFile, "%u %s\n", pcFrame(), text);
}

void feedKey() {
    if (nextKey == opts.keys.size()) pcExit(100);  // waits for a key nobody will press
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
    }
}

void idle(int reason) {
    if (reason == PC_IDLE_FRAME) pcAdvanceFrame();
    else feedKey();
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File create(const std::string& path) { return File(std::fopen(path.c_str(), "wb"), std::fclose); }

void dumpText(const std::string& path) {
    File f = create(path);
    if (!f) return;
    for (int row = 0; row < PC_TEXT_ROWS; row++) {
        for (int col = 0; col < PC_TEXT_COLS; col++) {
            char utf8[4];
            std::fwrite(utf8, 1, pcCp437Utf8(pcTextMem[(row * PC_TEXT_COLS + col) * 2], utf8), f.get());
        }
        std::fputc('\n', f.get());
    }
}

void dumpAttrs(const std::string& path) {
    File f = create(path);
    if (!f) return;
    for (int row = 0; row < PC_TEXT_ROWS; row++) {
        for (int col = 0; col < PC_TEXT_COLS; col++) {
            std::fprintf(f.get(), "%02X", pcTextMem[(row * PC_TEXT_COLS + col) * 2 + 1]);
        }
        std::fputc('\n', f.get());
    }
}

void dumpRaw(const std::string& path, const void* data, size_t size) {
    File f = create(path);
    if (f) std::fwrite(data, 1, size, f.get());
}

void dumpPng(const std::string& path) {
    static uint32_t rgb[PC_RENDER_MAX_WIDTH * PC_RENDER_MAX_HEIGHT];
    int width, height;
    pcRender(rgb, &width, &height);
    if (pcWritePng(path.c_str(), rgb, width, height) != 0) {
        std::fprintf(stderr, "readfile-headless: cannot write %s\n", path.c_str());
    }
}

void shutdown(int status) {
    if (!opts.text.empty()) dumpText(opts.text);
    if (!opts.attrs.empty()) dumpAttrs(opts.attrs);
    if (!opts.png.empty()) dumpPng(opts.png);
    if (!opts.vram.empty()) dumpRaw(opts.vram, pcVgaMem, PC_VGA_SIZE);
    if (!opts.dac.empty()) dumpRaw(opts.dac, pcDac, sizeof pcDac);
    if (logFile) {
        char text[32];
        std::snprintf(text, sizeof text, "end %d", status);
        logLine(text);
        std::fclose(logFile);
        logFile = nullptr;
    }
}

const PcHost kHost = {idle, nullptr, logLine, shutdown};

}  // namespace

bool headlessKey(const std::string& token, HeadlessKey& key) {
    for (const NamedKey& k : kNamedKeys) {
        if (token == k.name) {
            key = {HeadlessKey::Press, k.scan, k.extended, k.word};
            return true;
        }
    }
    if (token == "CtrlBreak") {
        key = {HeadlessKey::Break, 0, 0, 0};
        return true;
    }
    if (token.size() >= 2 && token[0] == 'F' && token.find_first_not_of("0123456789", 1) == std::string::npos) {
        int n = std::atoi(token.c_str() + 1);
        if (n >= 1 && n <= 10) {
            unsigned scan = unsigned(0x3A + n);
            key = {HeadlessKey::Press, scan, 0, scan << 8};
            return true;
        }
        return false;
    }
    if (token.size() == 1 && token[0] > 0x20 && token[0] < 0x7F) {
        unsigned ch = uint8_t(token[0]);
        key = {HeadlessKey::Press, pcScanForChar(token[0]), 0, pcScanForChar(token[0]) << 8 | ch};
        return true;
    }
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
            char* end = nullptr;
            errno = 0;
            unsigned long long bytes = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end || errno || value[0] == '-' || bytes == 0) {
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

bool headlessStart(const HeadlessOptions& options, std::string& error) {
    opts = options;
    nextKey = 0;
    if (!opts.log.empty() && !(logFile = std::fopen(opts.log.c_str(), "w"))) {
        error = "cannot write " + opts.log + ": " + std::strerror(errno);
        return false;
    }
    if (!opts.dir.empty() && pcSetDosDirectory(opts.dir.c_str()) != 0) {
        error = "cannot enter " + opts.dir + ": " + std::strerror(errno);
        return false;
    }
    pcSetHeapCapacity(opts.heap);
    pcSetHost(&kHost);
    return true;
}
