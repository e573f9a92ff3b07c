// The emulated PC's state and its BIOS and DOS services.
#include "pc/machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

uint8_t pcTextMem[PC_TEXT_SIZE];
uint8_t pcVgaMem[PC_VGA_SIZE];
uint8_t pcDac[768];
uint8_t pcBiosKbdFlags;

const uint8_t pcAttrPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

namespace {

const PcHost kNoHost = {nullptr, nullptr, nullptr, nullptr};
const PcHost* host = &kNoHost;

int mode = PC_MODE_TEXT;
int cursorCol, cursorRow, cursorShape = PC_CURSOR_UNDERLINE;
uint32_t frame;

// The BIOS keyboard buffer, larger than the PC's 15 words so that a paste
// from a terminal is not cut short.
constexpr int kQueueSize = 256;
uint16_t queue[kQueueSize];
int queueHead, queueCount;
PcScanTap scanTap;
int breakIgnored, breakPending;

size_t heapCapacity, heapUsed;
int exiting;

void event(const char* text) {
    if (host->event) host->event(text);
}

// ---- default colours

// EGA colour k of the 64: bits 0-2 blue, green, red at 2/3; bits 3-5 at 1/3.
void egaColour(int k, uint8_t* rgb) {
    auto level = [k](int hi, int lo) { return uint8_t((k >> hi & 1) * 42 + (k >> lo & 1) * 21); };
    rgb[0] = level(2, 5);
    rgb[1] = level(1, 4);
    rgb[2] = level(0, 3);
}

void loadTextDac() {
    std::memset(pcDac, 0, sizeof pcDac);
    for (int k = 0; k < 64; k++) egaColour(k, pcDac + k * 3);
}

// The VGA's default 256-colour palette: the 16 text colours, 16 greys, then
// nine rings of 24 hues (three intensities by three saturations), 8 black.
void loadVgaDac() {
    std::memset(pcDac, 0, sizeof pcDac);
    for (int k = 0; k < 16; k++) egaColour(pcAttrPalette[k], pcDac + k * 3);
    static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int k = 0; k < 16; k++) std::memset(pcDac + (16 + k) * 3, greys[k], 3);
    // Each ring walks blue -> magenta -> red -> yellow -> green -> cyan over
    // five levels from low (L) to high (H).
    static const uint8_t rings[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    uint8_t* p = pcDac + 32 * 3;
    for (const auto& lv : rings) {
        for (int h = 0; h < 24; h++) {
            int seg = h / 4, step = h % 4;
            int up = lv[step], down = lv[4 - step], hi = lv[4], lo = lv[0];
            uint8_t r, g, b;
            switch (seg) {
                case 0: r = up, g = lo, b = hi; break;    // blue, red rising
                case 1: r = hi, g = lo, b = down; break;  // magenta, blue falling
                case 2: r = hi, g = up, b = lo; break;    // red, green rising
                case 3: r = down, g = hi, b = lo; break;  // yellow, red falling
                case 4: r = lo, g = hi, b = up; break;    // green, blue rising
                default: r = lo, g = down, b = hi; break; // cyan, green falling
            }
            *p++ = r, *p++ = g, *p++ = b;
        }
    }
}

// ---- keyboard

void enqueue(uint16_t word) {
    if (queueCount == kQueueSize) return;  // full: the key is lost, as on a PC
    queue[(queueHead + queueCount++) % kQueueSize] = word;
}

int offerToTap(uint8_t code) { return scanTap ? scanTap(code) : 0; }

// Characters of the unshifted US layout by set-1 make code, 02h to 39h.
const char kScanChars[] =
    "\0\0" "1234567890-=\b\t" "qwertyuiop[]\r\0" "asdfghjkl;'`\0\\" "zxcvbnm,./\0*\0 ";

uint16_t translateMake(uint8_t code) {
    if (code == 0x01) return 0x011B;  // Escape
    if (code < sizeof kScanChars - 1 && kScanChars[code]) {
        return uint16_t(code << 8 | uint8_t(kScanChars[code]));
    }
    // Function keys, keypad and cursor keys reach programs as extended keys.
    if ((code >= 0x3B && code <= 0x44) || (code >= 0x47 && code <= 0x53 && code != 0x4A && code != 0x4E) ||
        code == 0x57 || code == 0x58) {
        return uint16_t(code << 8);
    }
    return 0;
}

// The shifted characters of the digit and punctuation keys, and their
// unshifted partners.
const char kShifted[] = "!@#$%^&*()_+{}|:\"~<>?";
const char kUnshifted[] = "1234567890-=[]\\;'`,./";

bool breakRequested() {
    return breakPending || (queueCount && queue[queueHead] == PC_KEY_CTRL_C);
}

// ---- files

void upper(std::string& s) {
    for (auto& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
}

// The folder DOS names are opened in (pcSetDosDirectory).
int dosDirectory = AT_FDCWD;

// Finds the directory entry that DOS would open for `dosName`.
bool findEntry(const char* dosName, std::string& found) {
    const int listing = openat(dosDirectory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0) close(listing);
        return false;
    }
    std::string want = dosName;
    upper(want);
    bool ok = false;
    while (dirent* e = readdir(dir)) {
        std::string have = e->d_name;
        upper(have);
        // Only a host name that is itself the short name matches: DOS never
        // sees a longer one.
        if (have != want) continue;
        found = e->d_name;
        ok = true;
        if (found == dosName) break;  // the exact spelling wins
    }
    closedir(dir);
    return ok;
}

}  // namespace

// ------------------------------------------------------------------ video

void pcSetMode(int m) {
    mode = m;
    char text[16];
    std::snprintf(text, sizeof text, "mode %X", m);
    event(text);
    if (m == PC_MODE_VGA) {
        std::memset(pcVgaMem, 0, sizeof pcVgaMem);
        loadVgaDac();
        return;
    }
    for (size_t k = 0; k < PC_TEXT_SIZE; k += 2) {
        pcTextMem[k] = 0x20;
        pcTextMem[k + 1] = 0x07;
    }
    loadTextDac();
    cursorCol = cursorRow = 0;
    cursorShape = PC_CURSOR_UNDERLINE;
}

int pcMode() { return mode; }

void pcLoadDac(int first, int count, const uint8_t* rgb) {
    if (first < 0 || count <= 0 || first >= 256) return;
    if (first + count > 256) count = 256 - first;  // the DAC ends at register 255
    std::string text = "dac " + std::to_string(first) + " " + std::to_string(count) + " ";
    static const char hex[] = "0123456789abcdef";
    for (int k = 0; k < count * 3; k++) {
        uint8_t v = rgb[k] & 0x3F;
        pcDac[first * 3 + k] = v;
        text += hex[v >> 4];
        text += hex[v & 15];
    }
    if (host->event) event(text.c_str());
}

void pcSetCursor(int col, int row) {
    cursorCol = col;
    cursorRow = row;
}
void pcSetCursorShape(int shape) { cursorShape = shape; }
int pcCursorCol() { return cursorCol; }
int pcCursorRow() { return cursorRow; }
int pcCursorShape() { return cursorShape; }

// ------------------------------------------------------------------ time

void pcWaitRetrace() {
    if (host->idle) {
        uint32_t before = frame;
        while (frame == before) host->idle(PC_IDLE_FRAME);
    } else {
        frame++;
    }
}

uint32_t pcFrame() { return frame; }
void pcAdvanceFrame() { frame++; }

// ------------------------------------------------------------------ keys

int pcKeyWaiting() {
    if (!queueCount && host->idle) host->idle(PC_IDLE_KEY);
    if (breakRequested()) {
        if (!breakIgnored) pcExit(130);
        breakPending = 0;  // Ctrl-C stays queued as a character
    }
    return queueCount != 0;
}

uint16_t pcReadKey() {
    while (!queueCount) {
        if (!host->idle) pcExit(100);  // nothing can ever arrive
        host->idle(PC_IDLE_KEY);
    }
    uint16_t word = queue[queueHead];
    queueHead = (queueHead + 1) % kQueueSize;
    queueCount--;
    return word;
}

int pcKeysQueued() { return queueCount; }
void pcSetScanTap(PcScanTap tap) { scanTap = tap; }
void pcSetBreakIgnored(int ignored) { breakIgnored = ignored; }

void pcKeyDown(uint8_t scan, int extended, uint16_t word) {
    if (extended) offerToTap(0xE0);
    if (offerToTap(scan)) return;
    if (word) enqueue(word);
}

void pcKeyUp(uint8_t scan, int extended) {
    if (extended) offerToTap(0xE0);
    offerToTap(uint8_t(scan | 0x80));
}

void pcRawScan(uint8_t code) {
    if (offerToTap(code) || code == 0xE0 || (code & 0x80)) return;
    if (uint16_t word = translateMake(code)) enqueue(word);
}

uint8_t pcScanForChar(char ch) {
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    if (const char* p = ch ? std::strchr(kShifted, ch) : nullptr) ch = kUnshifted[p - kShifted];
    for (size_t code = 0; code < sizeof kScanChars - 1; code++) {
        if (kScanChars[code] == ch && ch) return uint8_t(code);
    }
    return 0;
}

void pcCtrlBreak() {
    if (!breakIgnored) breakPending = 1;
}

// ------------------------------------------------------------------ sound

void pcBell() {
    event("bell");
    if (host->bell) host->bell();
}

// ------------------------------------------------------------------ files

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

PcFile* pcOpen(const char* name, int text) {
    char dosName[13];
    pcDosName(name, dosName);
    std::string found;
    int fd = -1;
    if (dosName[0] && !std::strchr(dosName, '/') && findEntry(dosName, found)) {
        // Non-blocking, so that a FIFO or a device never stalls the program;
        // anything but a regular file is refused.
        fd = openat(dosDirectory, found.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat st;
        if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            close(fd);
            fd = -1;
        }
    }
    PcFile* f = nullptr;
    if (fd >= 0) {
        f = static_cast<PcFile*>(std::malloc(sizeof(PcFile)));
        if (!f) {
            close(fd);
            fd = -1;
        } else {
            f->fd = fd;
            f->text = text;
            f->ended = 0;
            f->pos = f->end = f->buf;
        }
    }
    std::string line = std::string("open ") + name + (text ? " text " : " binary ") + (f ? "ok" : "fail");
    event(line.c_str());
    return f;
}

int pcSetDosDirectory(const char* path) {
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (dosDirectory != AT_FDCWD) close(dosDirectory);
    dosDirectory = fd;
    return 0;
}

void pcClose(PcFile* f) {
    if (!f) return;
    close(f->fd);
    std::free(f);
}

int pcFill(PcFile* f) {
    if (f->ended) return -1;
    ssize_t got;
    do got = read(f->fd, f->buf, sizeof f->buf);
    while (got < 0 && errno == EINTR);
    if (got <= 0) {  // a read error ends the file like its end
        f->ended = 1;
        f->pos = f->end = f->buf;
        return -1;
    }
    f->pos = f->buf + 1;
    f->end = f->buf + got;
    return f->buf[0];
}

size_t pcRead(PcFile* f, void* dst, size_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    if (!f->text) {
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
    while (done < n) {
        int c = pcGetc(f);
        if (c < 0) break;
        out[done++] = uint8_t(c);
    }
    return done;
}

// ------------------------------------------------------------------ heap

namespace {
struct alignas(std::max_align_t) BlockHeader {
    size_t cost;
};
size_t blockCost(size_t size) { return ((size + 1) & ~size_t(1)) + 2; }
}  // namespace

void* pcMalloc(size_t size) {
    size_t cost = blockCost(size);
    if (heapCapacity && cost > heapCapacity - heapUsed) return nullptr;
    auto* h = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!h) return nullptr;
    h->cost = cost;
    heapUsed += cost;
    return h + 1;
}

void pcFree(void* block) {
    if (!block) return;
    auto* h = static_cast<BlockHeader*>(block) - 1;
    heapUsed -= h->cost;
    std::free(h);
}

void pcSetHeapCapacity(size_t bytes) { heapCapacity = bytes; }
size_t pcHeapUsed() { return heapUsed; }

// ------------------------------------------------------------------ process

void pcExit(int status) {
    if (!exiting) {
        exiting = 1;
        if (host->shutdown) host->shutdown(status);
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

void pcSetHost(const PcHost* h) { host = h ? h : &kNoHost; }

void pcReset() {
    pcSetHost(nullptr);
    std::memset(pcVgaMem, 0, sizeof pcVgaMem);
    frame = 0;
    queueHead = queueCount = 0;
    scanTap = nullptr;
    breakIgnored = breakPending = 0;
    pcBiosKbdFlags = 0;
    heapCapacity = 0;
    exiting = 0;
    pcSetMode(PC_MODE_TEXT);
}
