// SPDX-License-Identifier: MIT
// Machine state -> RGB pixels: one renderer for the window, the screenshots
// and anything else that shows the display as pixels.
#pragma once

#include <cstdint>

enum { PC_RENDER_MAX_WIDTH = 720, PC_RENDER_MAX_HEIGHT = 400 };

// Renders what the display shows now into `rgb` (0x00RRGGBB, row after row,
// room for PC_RENDER_MAX_WIDTH * PC_RENDER_MAX_HEIGHT pixels): 720x400 in
// text mode (80x25 cells of 9x16), 320x200 in mode 13h. Blink and cursor
// phases come from the retrace clock.
void pcRender(uint32_t* rgb, int* width, int* height);

// A DAC entry as 8-bit RGB.
uint32_t pcDacRgb(int index);
// Text colour nibble (0-15) through the attribute palette and the DAC.
uint32_t pcTextRgb(int nibble);
// Blink (attribute bit 7) toggles every 16 frames, the cursor every 8.
int pcBlinkVisible();
int pcCursorVisible();
// While set, the cursor is drawn visible in every frame: a front end at rest
// holds it steady rather than wake for its blink (pc/quiet.h).
void pcSetCursorSteady(int steady);
int pcCursorSteady();

// The 256 CP437 glyphs, 8x16, one byte a row, bit 7 the leftmost pixel.
extern const uint8_t pcFont[256][16];

// Writes an RGB image as PNG; returns 0 on success.
int pcWritePng(const char* path, const uint32_t* rgb, int width, int height);
