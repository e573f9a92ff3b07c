// SPDX-License-Identifier: MIT
// The emulated PC: the only layer that knows about the host.
//
// Everything the program and the graphics library touch of the PC lives here:
// text memory, VGA memory, the DAC, the video mode, the cursor, the BIOS key
// queue and the raw scan-code tap, the retrace clock, the bell, DOS file
// open, the near heap and process exit. A front end (headless, window,
// terminal) plugs in through pc/host.h and is the only code that sleeps,
// reads host input or draws on the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// The raw scan-code tap, for the keyboard trap: it sees every set-1 code
// before translation; returning nonzero swallows it.
using PcScanTap = int (*)(uint8_t code);
void pcSetScanTap(PcScanTap tap);
// While set, Ctrl-C and Ctrl-Break do nothing at the key-waiting check.
void pcSetBreakIgnored(int ignored);

// BIOS keyboard flag byte at 0040h:0017h.
extern uint8_t pcBiosKbdFlags;
constexpr uint8_t PC_KBD_NUM_LOCK = 0x20;  // its bit 5: Num Lock is on

// Key words the BIOS gives for keys that reach programs.
enum : uint16_t { PC_KEY_CTRL_C = 0x2E03 };

// ---------------------------------------------------------------- view

// What the screen shows, as the program tells it, so that a pointer acts on
// it as the keys would and a front end can name the place (an address, the
// words a screen reader says). Positions are 0-based cells; strings are code
// page 437 and are copied.
enum PcViewKind { PC_VIEW_NONE, PC_VIEW_ANY_KEY, PC_VIEW_MENU, PC_VIEW_DOCUMENT, PC_VIEW_PICTURE };
constexpr int PC_VIEW_MOST_ENTRIES = 16;

// Pointer input does nothing.
void pcViewNone();
// A wait for any key (the splash, the intro page): a tap is a key.
void pcViewAnyKey();
// A menu: labels[k] is drawn at (col, row + k) for k below count; entry 0 is
// the blank above the labels. `highlight` is the highlighted entry, 0 for none.
void pcViewMenu(const char* const* labels, int count, int col, int row, int highlight);
// A document `file` (the name the program opened) of `lines` lines, its line
// `topLine` (1-based) on the first of the page's rows firstRow..lastRow.
void pcViewDocument(const char* file, int topLine, int lines, int firstRow, int lastRow);
// A picture from `file`, shown under the gallery label `caption`.
void pcViewPicture(const char* file, const char* caption);

// ---------------------------------------------------------------- sound

void pcBell();

// ---------------------------------------------------------------- files

// A DOS stream. Names are opened from the current directory, matching
// regardless of letter case, with a stem over 8 or an extension over 3
// characters shortened as DOS shortens them. Only regular files open, and
// the open never blocks (a FIFO or device of that name fails to open).
// Text mode drops CR bytes and ends at the first 1Ah.
//
// The rest of a stream is the machine's own: all a reader sees is the part
// of its buffer not yet read, already in the form its mode gives, so that
// the byte reader below costs a compare and a load.
struct PcFile {
    const uint8_t* pos;  // next unread byte
    const uint8_t* end;
};

PcFile* pcOpen(const char* name, int text);
// pcOpen without an event for the harness's log: for what is read before
// the program starts (the package's manifest), which the log does not show.
PcFile* pcOpenQuiet(const char* name, int text);
// The first `most` bytes of file `name`, opened quietly, appended to `out`.
// Returns 0, or -1 when it does not open.
int pcReadQuiet(const char* name, int text, size_t most, std::string& out);
// The folder names are opened in: the process's current directory until
// set; setting it leaves the process's own current directory alone. Returns
// 0, or -1 with errno set (the folder stays as it was). Native builds only:
// the web page's files are those it fetches from its own folder.
int pcSetDosDirectory(const char* path);
void pcClose(PcFile* f);
int pcFill(PcFile* f);  // refills the buffer; returns the next byte or -1

inline int pcGetc(PcFile* f) { return f->pos != f->end ? *f->pos++ : pcFill(f); }
// Reads up to n bytes; returns how many were read.
size_t pcRead(PcFile* f, void* dst, size_t n);
// Ends the stream once `bytes` of the file have been read, counting the
// bytes text mode drops, so that a reader which skips what it reads is not
// held by a huge file.
void pcLimitRead(PcFile* f, size_t bytes);
// The name DOS would open for `name` (stem cut to 8, extension to 3).
void pcDosName(const char* name, char out[13]);
// The folder entry pcOpen would open for `name`, whether or not it opens,
// written to hostName (of `size` bytes); returns 1, or 0 when there is none.
int pcDosFind(const char* name, char* hostName, size_t size);

// ---------------------------------------------------------------- heap

// The near heap. Each block costs its size rounded up to even plus a 2-byte
// header, as a small-model heap would; its capacity is the front end's to set.
void* pcMalloc(size_t size);
void pcFree(void* block);

// ---------------------------------------------------------------- process

// How the process ends: every exit status of the executables.
enum PcExitStatus {
    PC_EXIT_OK = 0,
    PC_EXIT_NO_HOST = 1,       // neither a window nor a terminal to run in
    PC_EXIT_OUT_OF_HEAP = 2,   // the program's own exit when an allocation fails
    PC_EXIT_USAGE = 64,        // a bad command line, or a package folder that cannot be opened
    PC_EXIT_BAD_MANIFEST = 65, // the package's package.ini cannot make its menus
    PC_EXIT_NO_PACKAGE = 66,   // the folder holds neither a package.ini nor any file of the bundled package
    PC_EXIT_DISPLAY_GONE = 69, // the window's display or the window itself went away
    PC_EXIT_NO_INPUT = 100,    // the program waits for a key that can never come (headless)
    PC_EXIT_DUMP_FAILED = 101, // the harness could not write a dump it was asked for
    PC_EXIT_BREAK = 130,       // Ctrl-C or Ctrl-Break, as a shell reports SIGINT
    PC_EXIT_TERMINATED = 143,  // SIGTERM, as a shell reports it
};

// Ends the program: the front end restores the host (and the harness writes
// its dumps), then the process exits with `status`.
[[noreturn]] void pcExit(int status);
