// SPDX-License-Identifier: MIT
// Every control sequence the terminal front end sends, and the paste
// markers it reads, named once here:
// the screen writer's, the pictures', and those that set the terminal up
// and put it back. Counts and positions are 0-based where they are places
// on the screen; the functions turn them into the terminal's 1-based form.
#pragma once

#include <string>

namespace esc {

// ---- single controls
constexpr char kBell[] = "\x07";
constexpr char kReturn[] = "\r";      // to the first column
constexpr char kLineFeed[] = "\n";    // down a row; at the bottom margin the region scrolls up
constexpr char kBackspace[] = "\b";   // left a column
constexpr char kReverseIndex[] = "\x1bM";  // up a row; at the top margin the region scrolls down
constexpr char kStringEnd[] = "\x1b\\";    // ends an OSC, DCS or APC string

// ---- cursor
constexpr char kHome[] = "\x1b[H";
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kBlinkingUnderline[] = "\x1b[3 q";  // cursor shape (DECSCUSR)
constexpr char kDefaultCursorShape[] = "\x1b[0 q";
// To (col, row); the shortest form (a 1 is left out).
std::string cursorTo(int col, int row);
// Relative moves by n cells (CUU, CUD, CUF, CUB); stopped by the margins.
std::string cursorUp(int n);
std::string cursorDown(int n);
std::string cursorRight(int n);
std::string cursorLeft(int n);
// To a column or a row alone (HPA, VPA).
std::string toColumn(int col);
std::string toRow(int row);

// ---- erasing: erased cells take the current background where the
// terminal erases in it (bce), else the default one
constexpr char kEraseRight[] = "\x1b[K";   // the cursor's cell to the end of its line
constexpr char kEraseBelow[] = "\x1b[J";   // the cursor's cell to the end of the screen
constexpr char kEraseScreen[] = "\x1b[2J";  // the whole screen; the cursor stays
std::string eraseCells(int n);             // n cells from the cursor's (ECH)

// ---- scrolling region and block moves
constexpr char kResetRegion[] = "\x1b[r";  // the whole screen; homes the cursor
// Rows top..bottom of a terminal of `rows` rows (DECSTBM); homes the cursor.
std::string region(int top, int bottom, int rows);
std::string scrollUp(int n);     // SU: the region's lines move up n, the cursor stays
std::string scrollDown(int n);   // SD
std::string deleteLines(int n);  // DL: from the cursor's line to the bottom margin
std::string insertLines(int n);  // IL

// ---- colours and attributes (SGR)
constexpr char kResetAttributes[] = "\x1b[m";
constexpr char kResetAttributesFull[] = "\x1b[0m";  // the same, spelled out for old terminals
constexpr char kDefaultBackground[] = "\x1b[49m";
// "\x1b[" params "m" for a list of parameters such as "0;97;40".
std::string sgr(const std::string& params);
// Parameter pieces: see termColourParam for colours.
constexpr char kSgrReset[] = "0";
constexpr char kSgrBlink[] = "5";
constexpr char kSgrNoBlink[] = "25";
constexpr char kSgrDefaultFg[] = "39";
constexpr char kSgrDefaultBg[] = "49";

// ---- palette (OSC 4 / OSC 104)
// "\x1b]4;" ... entries as "n;rgb:rr/gg/bb" joined by ';' ... BEL.
constexpr char kPaletteSet[] = "\x1b]4;";
constexpr char kPaletteEnd[] = "\x07";
std::string paletteEntry(int n, unsigned rgb);  // "n;rgb:rr/gg/bb"
constexpr char kPaletteReset[] = "\x1b]104\x07";
constexpr char kPaletteQuery[] = "\x1b]4;0;?\x07";  // colour 0: does the terminal take OSC 4

// ---- modes
constexpr char kAlternateScreenOn[] = "\x1b[?1049h";
constexpr char kAlternateScreenOff[] = "\x1b[?1049l";
constexpr char kBracketedPasteOn[] = "\x1b[?2004h";
constexpr char kBracketedPasteOff[] = "\x1b[?2004l";
// What the terminal puts around pasted text while bracketed paste is on.
constexpr char kPasteStart[] = "\x1b[200~";
constexpr char kPasteEnd[] = "\x1b[201~";
// Mouse reports: presses and releases (1000), in the SGR form (1006) that
// any column and row fit in.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";
// Synchronized output: the terminal holds its display until the end mark;
// others ignore the mode.
constexpr char kSynchronizedBegin[] = "\x1b[?2026h";
constexpr char kSynchronizedEnd[] = "\x1b[?2026l";

// ---- keyboard (kitty keyboard protocol)
constexpr char kKeyboardQuery[] = "\x1b[?u";
constexpr char kKeyboardPop[] = "\x1b[<u";
std::string keyboardPush(int flags);  // "\x1b[>" flags "u"

// ---- questions whose answers tell what the terminal can do
constexpr char kPixelSizeQuery[] = "\x1b[14t";  // the text area in pixels
constexpr char kSixelGeometryQuery[] = "\x1b[?2;1;0S";  // the largest sixel image (XTSMGRAPHICS)
constexpr char kDeviceAttributesQuery[] = "\x1b[c";

// ---- pictures
// Kitty graphics: a query whether the terminal shows images, and the
// removal of every image (quietly: q=2).
constexpr char kKittyGraphicsQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr char kKittyDeleteImages[] = "\x1b_Ga=d,d=A,q=2\x1b\\";
constexpr char kKittyGraphicsStart[] = "\x1b_G";  // keys, ';', base64 data, kStringEnd
// Sixel: DCS q, raster attributes "1;1;w;h" (square pixels), data, kStringEnd.
std::string sixelStart(int width, int height);

}  // namespace esc
