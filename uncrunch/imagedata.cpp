// SPDX-License-Identifier: MIT
// The built-in title screen: two green bars edged in dark-grey blocks, the
// welcome line and the package title between them, and the blue help bar
// with the author credit on row 23.
#include "uncrunch/uncrunch.h"

// The three lines of words. Their lengths fix the stream's layout: the two
// title lines end together in column 52 and the credit fills row 23 to the
// right edge, so each must keep its length. The welcome line and the title
// read as one sentence; a blank each side centres the shorter title under it.
#define WELCOME "Welcome to the history of"
#define PACKAGE_TITLE " fractals, 1872 to 1990 "
#define AUTHOR_CREDIT "Edited by the readfile team "

static_assert(sizeof WELCOME - 1 == 25, "the welcome line spans columns 28 to 52");
static_assert(sizeof PACKAGE_TITLE - 1 == 24, "the package title spans columns 29 to 52");
static_assert(sizeof AUTHOR_CREDIT - 1 == 28, "the credit spans columns 53 to 80");

// A string literal ends in a NUL that is not part of the stream.
const uint8_t IMAGEDATA[] =
    "\x00\x12"              // black on green
    "\x19\x4E"              // row 1: 79 blanks, the top bar
    "\x08\x10" "\xDB"       // dark grey on black: a full block in column 80
    "\x18" " "              // row 2: one blank,
    "\x1A\x4E\xDF"          //   then 79 upper half blocks
    "\x18\x18"              // row 4
    "\x19\x1A"              //   27 blanks
    "\x0A" WELCOME          //   light green: the welcome line
    "\x18"                  // row 5
    "\x19\x1B"              //   28 blanks
    PACKAGE_TITLE
    "\x18\x18" " "          // row 7: one blank,
    "\x08" "\x1A\x4E\xDC"   //   79 dark grey lower half blocks
    "\x18"                  // row 8
    "\x12" "\x19\x4E"       //   79 blanks on green, the lower bar
    "\x10" "\xDB"           //   a full block in column 80
    "\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18"  // row 23
    "\x0F\x11"              // bright white on blue: the help bar
    "Commands: Select=Up/Down Arrow keys"
    "\x19\x03"              //   4 blanks
    "ESC=QUIT"
    "\x19\x04"              //   5 blanks
    AUTHOR_CREDIT
    "\x18\x18\x18";         // below the last row: nothing more is written

const uint16_t IMAGEDATA_LENGTH = sizeof IMAGEDATA - 1;
static_assert(sizeof IMAGEDATA - 1 == 177, "the title screen's stream is 177 bytes");
