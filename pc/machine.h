// The emulated PC: the only layer that knows about the host.
//
// Everything the program and the graphics library touch of the PC lives here:
// text memory, VGA memory, the DAC, the video mode, the cursor, the BIOS key
// queue and the raw scan-code tap, the retrace clock, the bell, DOS file
// open, the near heap and process exit. A front end (headless, window,
// terminal) plugs in through PcHost and is the only code that sleeps, reads
// host input or draws on the host.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------- memory

constexpr size_t PC_TEXT_SIZE = 0x8000;  // colour text memory at B800h
constexpr size_t PC_VGA_SIZE = 0x10000;  // VGA memory at A000h
constexpr int PC_TEXT_COLS = 80;
constexpr int PC_TEXT_ROWS = 25;
constexpr int PC_TEXT_PAGE = PC_TEXT_COLS * PC_TEXT_ROWS * 2;  // visible page: 4000 bytes
constexpr int PC_GFX_WIDTH = 320;
constexpr int PC_GFX_HEIGHT = 200;

extern uint8_t pcTextMem[PC_TEXT_SIZE];  // cell = character byte, attribute byte
extern uint8_t pcVgaMem[PC_VGA_SIZE];    // mode 13h shows the first 64000 bytes

// ---------------------------------------------------------------- video

enum { PC_MODE_TEXT = 0x03, PC_MODE_VGA = 0x13 };

// BIOS mode set. 13h clears VGA memory and loads the default 256-colour
// palette; 03h blanks the text page (20h, attribute 07h), loads the text DAC
// colours, homes the cursor and shows it as an underline.
void pcSetMode(int mode);
int pcMode();

// DAC: 256 entries of 6-bit red, green, blue. Loads keep the low 6 bits.
extern uint8_t pcDac[768];
void pcLoadDac(int first, int count, const uint8_t* rgb);

// Attribute-controller palette: text colour nibble -> DAC entry.
extern const uint8_t pcAttrPalette[16];

// Hardware cursor, 0-based cell position, and its shape.
enum { PC_CURSOR_HIDDEN = 0, PC_CURSOR_UNDERLINE = 1 };
void pcSetCursor(int col, int row);
void pcSetCursorShape(int shape);
int pcCursorCol();
int pcCursorRow();
int pcCursorShape();

// ---------------------------------------------------------------- time

// The retrace clock: 70.086 Hz, the VGA's 400-line refresh.
constexpr double PC_FRAME_HZ = 70.086;

// Returns at the start of the next vertical retrace.
void pcWaitRetrace();
// Retraces since boot (headless: retraces waited, so virtual time).
uint32_t pcFrame();

// ---------------------------------------------------------------- keyboard

// Key words as the BIOS delivers them: scan code << 8 | character.
int pcKeyWaiting();      // the key-waiting check: acts on Ctrl-C / Ctrl-Break
uint16_t pcReadKey();    // waits for a key word, no Ctrl-C check

// Set-1 scan codes for the front ends and the keyboard trap.
// The tap sees every code before translation; returning nonzero swallows it.
using PcScanTap = int (*)(uint8_t code);
void pcSetScanTap(PcScanTap tap);
// While set, Ctrl-C and Ctrl-Break do nothing at the key-waiting check.
void pcSetBreakIgnored(int ignored);

// BIOS keyboard flag byte at 0040h:0017h (bit 5: Num Lock).
extern uint8_t pcBiosKbdFlags;

// Input from a front end. A press offers its make code (after E0h for the
// grey keys) to the tap and, unless the tap swallows it, queues `word`
// (0: nothing to queue). A release offers the break code only.
void pcKeyDown(uint8_t scan, int extended, uint16_t word);
void pcKeyUp(uint8_t scan, int extended);
// One raw code (the harness's scan:HH): offered to the tap; a make code it
// does not swallow is translated as the BIOS would (unshifted) and queued.
void pcRawScan(uint8_t code);
// Ctrl-Break: takes effect at the next key-waiting check.
void pcCtrlBreak();
// The set-1 make code of the key that types `ch` on a US keyboard, with or
// without Shift; 0 when no key types it.
uint8_t pcScanForChar(char ch);
// Key words the BIOS gives for keys that reach programs.
enum : uint16_t { PC_KEY_CTRL_C = 0x2E03 };

// ---------------------------------------------------------------- sound

void pcBell();

// ---------------------------------------------------------------- files

// A DOS stream. Names are opened from the current directory, matching
// regardless of letter case, with a stem over 8 or an extension over 3
// characters shortened as DOS shortens them. Only regular files open, and
// the open never blocks (a FIFO or device of that name fails to open).
// Text mode drops CR bytes and ends at the first 1Ah.
struct PcFile {
    int fd;
    int text;
    int ended;           // end of file, a read error or 1Ah seen
    const uint8_t* pos;  // next unread byte of buf
    const uint8_t* end;
    uint8_t buf[16384];
};

PcFile* pcOpen(const char* name, int text);
// The folder names are opened in: the process's current directory until
// set; setting it leaves the process's own current directory alone. Returns
// 0, or -1 with errno set (the folder stays as it was).
int pcSetDosDirectory(const char* path);
void pcClose(PcFile* f);
int pcFill(PcFile* f);  // refills buf; returns the next byte or -1

inline int pcGetc(PcFile* f) {
    for (;;) {
        if (f->pos == f->end) {
            int c = pcFill(f);
            if (c < 0 || !f->text || (c != 0x0D && c != 0x1A)) return c;
            if (c == 0x1A) { f->ended = 1; f->pos = f->end; return -1; }
            continue;  // a CR: dropped
        }
        int c = *f->pos++;
        if (!f->text) return c;
        if (c == 0x0D) continue;
        if (c == 0x1A) { f->ended = 1; f->pos = f->end; return -1; }
        return c;
    }
}
// Reads up to n bytes; returns how many were read.
size_t pcRead(PcFile* f, void* dst, size_t n);
// The name DOS would open for `name` (stem cut to 8, extension to 3).
void pcDosName(const char* name, char out[13]);

// ---------------------------------------------------------------- heap

// The near heap. Each block costs its size rounded up to even plus a 2-byte
// header, as a small-model heap would; the capacity is unlimited unless set.
void* pcMalloc(size_t size);
void pcFree(void* block);
void pcSetHeapCapacity(size_t bytes);  // 0: unlimited
size_t pcHeapUsed();

// ---------------------------------------------------------------- process

// Ends the program: the front end restores the host (and the harness writes
// its dumps), then the process exits with `status`.
[[noreturn]] void pcExit(int status);

// ---------------------------------------------------------------- front ends

enum {
    PC_IDLE_KEY = 1,     // the program polled or waits for a key and none is queued
    PC_IDLE_FRAME = 2,   // the program waits for the next retrace
};

struct PcHost {
    // Runs the host while the program waits. For PC_IDLE_FRAME it returns at
    // the start of the next frame (after pcAdvanceFrame); for PC_IDLE_KEY it
    // handles input and returns once a key is queued or the next frame is due
    // (a poll that finds nothing must still return).
    void (*idle)(int reason);
    void (*bell)();                 // may be null
    void (*event)(const char* text);  // machine events for logs; may be null
    void (*shutdown)(int status);   // restore the host; may be null
};

void pcSetHost(const PcHost* host);
// For front ends: the clock ticks, a key is queued.
void pcAdvanceFrame();
int pcKeysQueued();
// Resets every piece of machine state to power-on values (tests use it).
void pcReset();
