// SPDX-License-Identifier: MIT
// vgl: a small VGA graphics library for the 320x200, 256-colour mode.
//
// Modes and palette loading, palette fades and cycles, a GIF reader, drawing
// on a 320x200 surface (the screen or an off-screen block), a keyboard trap
// for held keys, and text in proportional bitmap fonts. See vgl/README.md for
// a first program.
//
// Palettes are 768 bytes: 256 entries of red, green, blue, each 0 to 63 (only
// the low 6 bits reach the DAC). The range functions take first register,
// count and a palette whose entry 0 is the colour of register `first`, not
// of register 0; a range is clipped to the DAC's registers 0 to 255: one
// that starts below 0 or above 255, or holds no register, does nothing at
// all, and one that runs past 255 stops there. Only the two cycles write
// their palette; the loads and fades only read theirs.
//
// Coordinates are 0-based, column first (except vglHLine): x 0 to 319, y 0
// to 199. Nothing is drawn outside the surface: rows outside 0 to 199 are
// skipped, and a run that passes column 319 goes on at column 0 of the next
// row, as in the one linear block the surface is, up to its last byte.
// Colours are the low byte of their argument. The functions of `int` result
// with no meaning return 0.
//
// vglGif and vglLoadFont open files as DOS did: from the current directory
// only, letter case not mattering, a stem longer than 8 or an extension
// longer than 3 characters cut to that (coastline.txt opens coastlin.txt).
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- vgl286: modes, palette, surface

// The drawing functions draw on _BUFFER: VGA memory (pcVgaMem, what the
// screen shows) after vglInit, or the caller's block after vglBuffer, which
// vglUpdate and vglCopy then show.
extern uint8_t* _BUFFER;            // the current drawing surface (64000 bytes)
extern const uint16_t ROWOFF[200];  // row start offsets: ROWOFF[y] == 320 * y

int vglInit();  // mode 13h (VGA memory cleared, default palette); the surface becomes VGA memory
int vglTerm();  // mode 03h; the surface is left as it is
// Wait for the start of the next vertical retrace, then load registers 0 to
// 255 (768 bytes) or first to first + num - 1 (3 * num bytes, clipped as above).
int vglSetPal(const int8_t* palette);
int vglSetPartPal(int16_t first, int16_t num, const int8_t* palette);

// Makes `buffer`, a block of at least 64000 bytes, the drawing surface. The
// library keeps the pointer, not a copy: the block stays the caller's, must
// outlive its use as the surface, and is given up by vglInit or another
// vglBuffer (never freed by the library).
int vglBuffer(uint8_t* buffer);
int vglClear(int16_t colour);
int vglClearL(int16_t lines, int16_t colour);  // rows 0 to lines - 1; lines above 200 act as 200
int vglUpdate();   // copies the surface to VGA memory
int vglUpdateW();  // the same, starting at a vertical retrace
int vglUpdateL(int16_t lines);   // rows 0 to lines - 1 only
int vglUpdateLW(int16_t lines);  // the same, starting at a vertical retrace
// Rectangles: width pixels of each of height rows from (x, y). A width or
// height of 0 or less draws nothing.
int vglBox(int16_t x, int16_t y, int16_t width, int16_t height, int16_t colour);
int vglHLine(int16_t y, int16_t x, int16_t length, int16_t colour);  // row first
int vglCopy(int16_t x, int16_t y, int16_t width, int16_t height);   // surface -> VGA memory
int vglCopyW(int16_t x, int16_t y, int16_t width, int16_t height);  // the same, at a retrace
int vglPutPel(int16_t x, int16_t y, int16_t colour);
uint8_t vglGetPel(int16_t x, int16_t y);  // 0 outside the surface's 64000 bytes
// Copy a block of width x height bytes, row after row, onto the surface;
// the sprite leaves the surface as it is where the block holds 0.
int vglPut(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* block);
int vglPutSprite(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* block);

// ---------------------------------------------------------------- vglline

// From (x1, y1) towards (x2, y2), without the end point, each pixel drawn
// as vglPutPel draws it. Always 0.
int16_t vglLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c);

// ---------------------------------------------------------------- vglfade

// The working palette of the fades: what the fades last loaded.
extern int8_t Pal[768];
int vglBlack();  // all registers and Pal to 0, in one load
// 32 steps, one a frame: each component times k / 32 for k = 0 to 31 (in) or
// 31 to 0 (out), built in Pal and loaded. A fade-in ends at 31/32 of the
// palette, not at the palette itself.
int vglFadeIn(const int8_t* palette);
int vglFadeOut(const int8_t* palette);
// The same for registers first to first + num - 1 (clipped), from the
// 3 * num bytes of `palette`, in Pal[0] onwards; the rest of Pal is kept.
int vglPartFadeIn(int16_t first, int16_t num, const int8_t* palette);
int vglPartFadeOut(int16_t first, int16_t num, const int8_t* palette);
// Rotate the num entries of `palette` (written) one place towards entry 0
// (L) or away from it (R), then load them into registers first onwards; one
// frame a call. A clipped range rotates only the entries it loads.
int vglPartCycleL(int16_t first, int16_t num, int8_t* palette);
int vglPartCycleR(int16_t first, int16_t num, int8_t* palette);

// ---------------------------------------------------------------- vglgif

// Reads a GIF with a 256-entry global colour table right after the screen
// descriptor and one image after it (no extension blocks, no local table).
// Writes `pal` (768 bytes, each file byte shifted right by 2), *width and
// *height, each only if not null, and the image's pixels one after another
// from buffer[0], without stride: width * height bytes, but never more than
// the 64000 of a surface. A null buffer reads the header only.
// Returns 1 for a picture decoded, also when its data end early or hold a
// code that cannot be (the pixels stored until then are kept, and nothing
// past them is written); 0 when the file cannot be opened, is not a GIF,
// ends inside the header, or has an LZW code size outside 2 to 9, as a file
// laid out otherwise (a smaller colour table, an extension block, a local
// table) mostly has. On 0, *width and *height are left as they were; the
// palette is written once the signature has been read.
// A picture of more than 64000 pixels is decoded as far as that, and an
// interlaced one in the order its rows are stored.
// To show a picture at once, decode it into pcVgaMem (pc/machine.h), the
// memory the screen shows; to draw it unseen, into _BUFFER after vglBuffer,
// and show it with vglUpdate.
// The decode takes 16,396 bytes of the program's heap for its tables while
// it runs; when the heap cannot hold them the program ends at once with
// exit status 2.
int vglGif(const char* file, uint8_t* buffer, int8_t* pal, int16_t* width, int16_t* height);
// Why the last vglGif returned 0, in words for a person; null after one
// that returned 1.
const char* vglGifError();

// ---------------------------------------------------------------- vglkey

// While the trap is in (vglTrapKeys to vglReleaseKeys), the make and break
// codes of the four keys of Keys are taken off the keyboard and kept as held
// or not in vglKeyStatus; every other key types as usual. Num Lock is off
// (keypad 8, 2, 4, 6 act as the arrows) and put back after. Ctrl-C and
// Ctrl-Break do nothing, then and after the release. Keys may be changed at
// any time; it counts from the next key code. Call the two in pairs.
struct KEYMAP {
    uint8_t downcode;  // set-1 scan code of the press (and of each repeat)
    uint8_t upcode;    // of the release
};
extern KEYMAP Keys[4];                     // Up, Down, Left, Right at start
extern volatile uint8_t vglKeyStatus[4];  // 1 while the key of Keys[i] is held
int16_t vglTrapKeys();
int16_t vglReleaseKeys();

// The BIOS key words pcReadKey returns for the keys that type no character,
// and for the few that type a control character or a space: scan code in
// the high byte, character (or 0) in the low one. Compare the whole word
// with these: `if (pcReadKey() == VGL_KEY_UP)`. A key that types a letter,
// digit or sign gives its character in the low byte, `(key & 0xFF) == 'q'`,
// so that Shift and the layout count as they do on the keyboard. The arrows
// and the keys above them give the same words from the grey keys and from
// the keypad with Num Lock off.
enum : uint16_t {
    VGL_KEY_ESCAPE = 0x011B,
    VGL_KEY_BACKSPACE = 0x0E08,
    VGL_KEY_TAB = 0x0F09,
    VGL_KEY_SHIFT_TAB = 0x0F00,
    VGL_KEY_ENTER = 0x1C0D,  // the keypad's Enter too
    VGL_KEY_SPACE = 0x3920,
    VGL_KEY_F1 = 0x3B00,
    VGL_KEY_F2 = 0x3C00,
    VGL_KEY_F3 = 0x3D00,
    VGL_KEY_F4 = 0x3E00,
    VGL_KEY_F5 = 0x3F00,
    VGL_KEY_F6 = 0x4000,
    VGL_KEY_F7 = 0x4100,
    VGL_KEY_F8 = 0x4200,
    VGL_KEY_F9 = 0x4300,
    VGL_KEY_F10 = 0x4400,
    VGL_KEY_F11 = 0x8500,
    VGL_KEY_F12 = 0x8600,
    VGL_KEY_HOME = 0x4700,
    VGL_KEY_UP = 0x4800,
    VGL_KEY_PGUP = 0x4900,
    VGL_KEY_LEFT = 0x4B00,
    VGL_KEY_CENTRE = 0x4C00,  // keypad 5 with Num Lock off
    VGL_KEY_RIGHT = 0x4D00,
    VGL_KEY_END = 0x4F00,
    VGL_KEY_DOWN = 0x5000,
    VGL_KEY_PGDN = 0x5100,
    VGL_KEY_INSERT = 0x5200,
    VGL_KEY_DELETE = 0x5300,
    VGL_KEY_CTRL_LEFT = 0x7300,
    VGL_KEY_CTRL_RIGHT = 0x7400,
    VGL_KEY_CTRL_END = 0x7500,
    VGL_KEY_CTRL_PGDN = 0x7600,
    VGL_KEY_CTRL_HOME = 0x7700,
    VGL_KEY_CTRL_PGUP = 0x8400,
    VGL_KEY_PAD_MULTIPLY = 0x372A,
    VGL_KEY_PAD_MINUS = 0x4A2D,
    VGL_KEY_PAD_PLUS = 0x4E2B,
    VGL_KEY_PAD_DIVIDE = 0x352F,
};

// ---------------------------------------------------------------- vglfonts

// The 1288-byte header of a font file, as it is in the file; then `data`
// bytes of glyph bitmaps (at most 4096 are loaded).
struct VGLFONT {
    uint8_t first, last, flags, wswid, vspace, hspace;  // flags bit 0: a-z drawn as A-Z
    uint8_t chwid[256];   // glyph width; 0: no glyph
    uint8_t chhit[256];   // glyph height
    int8_t chbas[256];    // rows from the glyph's top to its baseline row
    uint16_t choff[256];  // the glyph's offset in the data
    uint16_t data;
};

// 1 if the file was opened (a short file reads as zeros after its end); 0
// and the previous font kept if not.
int16_t vglLoadFont(const char* font);
// Why the last vglLoadFont returned 0; null after one that returned 1.
const char* vglFontError();
// Draws one character (0 to 255; others are ignored) at the cursor with the
// current styles and moves the cursor past it: CR to column 0, LF down a
// line, a glyph that would reach column 319 wraps to the next line, and a
// line past row 199 back to the top one. A glyph that cannot be drawn whole
// (bitmap outside the data, more than 2048 bytes with its styles, rows off
// the surface) is skipped; the cursor still moves.
int vglPutc(int16_t c);
int vglPuts(const char* s);
int vglGotoXY(int16_t x, int16_t y);  // the baseline at y, but not above the font's vspace
int16_t vglGetX();  // the cursor: the left edge of the next glyph
int16_t vglGetY();  // the baseline row of the current line
int vglTextColor(int16_t c);       // 15 at start
int vglShadowColor(int16_t c);     // 1 at start
int vglUnderlineColor(int16_t c);  // 1 at start
int vglShadowOn(int16_t s);        // offset s, brought into 1 to 10
int vglShadowOff();
int vglUnderlineOn(int16_t n);     // n rows thick, brought into 1 to 10
int vglUnderlineOff();
int vglBoldOn();
int vglBoldOff();
int vglItalicsOn();
int vglItalicsOff();
