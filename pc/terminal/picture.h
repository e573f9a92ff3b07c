// SPDX-License-Identifier: MIT
// The mode 13h screen in a terminal: as an image (kitty graphics or sixel)
// where the terminal said it shows one, else in half blocks.
#pragma once

#include <cstdint>
#include <string>

#include "pc/terminal/screen.h"

enum TermPictureKind { TERM_PICTURE_BLOCKS, TERM_PICTURE_SIXEL, TERM_PICTURE_KITTY };

// What the terminal answered about its pixels; 0: no answer.
struct TermPixelAnswers {
    int textWidth = 0, textHeight = 0;    // the text area (window report)
    int sixelWidth = 0, sixelHeight = 0;  // the largest sixel image (graphics attributes)
};

struct TermPicture {
    int kind = TERM_PICTURE_BLOCKS;
    int cellWidth = 0, cellHeight = 0;  // in pixels; 0: unknown
    int maxWidth = 0, maxHeight = 0;    // the largest image shown whole; 0: unknown
    int imageShown = 0;
    int blocksShown = 0;
    uint32_t sentAt = 0;     // frame of the last picture sent
    long long credit = 0;    // bytes the pace allows at frame creditAt
    uint32_t creditAt = 0;
};

// Takes what the terminal of cols x rows answered, each number checked
// against what a real terminal can mean (a false or hostile answer counts
// as none), so that nothing sized from it can grow without bound.
void termPictureSetup(TermPicture* p, int kind, int cols, int rows, const TermPixelAnswers& a);
// The terminal was resized or cleared: the image is gone.
void termPictureReset(TermPicture* p);

// Appends what shows the mode 13h screen now. An image costs far more than
// a cell update, so a new image goes only every few frames, half blocks
// without the palette every other frame, and both within a budget of bytes
// a second (a fade shows some of its steps): returns 0 when this frame is
// skipped.
int termPictureDraw(TermPicture* p, TermScreen* s, TermGrid* grid, int utf8, int palette, std::string& out);

// Removes the image when the display goes back to text.
void termPictureLeave(TermPicture* p, std::string& out);

// Encoders, declared for the tests. `pixels` are palette indices, w x h; `palette` 8-bit RGB.
// Entries of the same colour share one sixel colour register (the lowest
// entry's number), so a dark fade step carries few colours.
void termSixel(const uint8_t* pixels, int w, int h, const uint32_t* palette, std::string& out);
// `rgb` is w x h x 3 bytes, shown over cols x rows cells.
void termKittyImage(const uint8_t* rgb, int w, int h, int cols, int rows, std::string& out);
