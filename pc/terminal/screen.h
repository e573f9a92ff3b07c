// SPDX-License-Identifier: MIT
// The screen writer: makes the terminal show a grid of cells, centred on a
// black surround (as a monitor's border), sending only what differs from
// what it shows already, moving blocks of rows with the terminal's own
// scrolling and recolouring through its palette (OSC 4).
//
// Its parts, by job: escapes (every control sequence), sgr (colours and
// attributes; colour matching is colour's), cursor (motion), rows (writing
// cells), moves (block moves and erases), planner (the order and means of
// an update), and here the shadow of what the terminal shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A cell colour: 24-bit RGB, or TERM_INDEXED | n for entry n of the
// terminal's palette. TERM_DEFAULT is the terminal's own default colour.
enum : uint32_t { TERM_INDEXED = 1u << 24, TERM_DEFAULT = 1u << 25 };

struct TermCell {
    char32_t ch;
    uint32_t fg, bg;
    uint8_t blink;
};

// The colour around the grid: black, as a monitor's border, whatever the
// terminal's own background is.
constexpr uint32_t TERM_SURROUND = 0x000000;

// A blank shows only its background.
inline bool termIsBlank(const TermCell& c) { return c.ch == U' '; }

// Two cells look the same.
inline bool termLooksSame(const TermCell& a, const TermCell& b) {
    if (a.ch != b.ch || a.bg != b.bg) return false;
    return termIsBlank(a) || (a.fg == b.fg && a.blink == b.blink);
}

enum { TERM_COLOURS_16 = 16, TERM_COLOURS_256 = 256, TERM_COLOURS_RGB = 1 << 24 };

struct TermCaps {
    int colours = TERM_COLOURS_RGB;  // how RGB cell colours are sent
    int bce = 0;           // erasing paints the current background
    int cursorShape = 0;   // the terminal takes DECSCUSR cursor shapes
    int scrollCommands = 0;  // SU and SD scroll the region without moving the cursor
    int insertLines = 0;   // IL and DL move the lines from the cursor's to the bottom margin
    int pendingWrap = 0;   // after the last column the cursor waits there to wrap
    int axisMoves = 0;     // HPA and VPA set the column or the row alone
};

// A cell grid: what the terminal is to show, in character cells (the text
// page, a view of it, or a picture in half blocks).
struct TermGrid {
    int cols = 0, rows = 0;
    std::vector<TermCell> cells;  // row after row
    int cursorCol = 0, cursorRow = 0;
    int cursorVisible = 0;  // shown as a blinking underline
    // Palette entries 0 to paletteCount - 1 that TERM_INDEXED cells use.
    int paletteCount = 0;
    uint32_t palette[256] = {};
};

// The terminal's state that the meaning of the next bytes depends on.
struct TermPen {
    // The cursor; -1: unknown. curCol == the terminal's width: it waits
    // after the last column, to wrap when the next character comes.
    int curCol = -1, curRow = -1;
    int sgrKnown = 0;
    uint32_t sgrFg = 0, sgrBg = 0;
    int sgrBlink = 0;
    // The scrolling region, kept between draws while it serves; -1: unknown.
    int marginTop = -1, marginBottom = -1;
    int cursorState = -1;  // 0 hidden, 1 shown, -1 unknown
    int shapeSet = 0;      // the cursor shape was sent
};

// What the terminal shows, as far as we know.
struct TermScreen {
    TermCaps caps;
    int cols = 0, rows = 0;       // terminal size
    int left = 0, top = 0;        // where the grid sits
    int gridCols = 0, gridRows = 0;
    std::vector<TermCell> shown;  // the grid area as the terminal shows it
    std::vector<uint8_t> known;   // 0 where we do not know
    TermPen pen;
    uint32_t palette[256] = {};
    uint8_t paletteKnown[256] = {};  // entry n is known to be palette[n]
    int paletteChanged = 0;     // an OSC 4 was ever sent
    std::string notice;         // the notice on screen instead of a grid
};

// Forgets what the terminal shows (a new size, a screen we did not draw);
// the next draw clears and draws everything.
void termScreenReset(TermScreen* s, int cols, int rows);

// Appends to `out` the bytes that make the terminal show `grid`, centred on
// the surround.
void termScreenDraw(TermScreen* s, const TermGrid& grid, std::string& out);

// Appends what clears the whole terminal to the surround's black, with the
// scrolling region reset and the cursor hidden, for something other than a
// grid of cells to be drawn on it (an image); the next draw starts afresh.
void termScreenBlank(TermScreen* s, std::string& out);

// Appends a notice in place of the grid (the terminal is too small for it).
void termScreenNotice(TermScreen* s, const std::string& text, std::string& out);
