// SPDX-License-Identifier: MIT
// The window and the picture in it: the display at 4:3, centred, scaled
// sharply to whatever size the window has.
#pragma once

#include <cstdint>

// Opens a resizable window titled `title`; returns 0, or nonzero with the
// reason in SDL_GetError().
int windowScreenOpen(const char* title);
void windowScreenClose();
// Shows an image of 0x00RRGGBB pixels of which only rows top to bottom
// (exclusive) changed since the last one shown; `all` redraws everything.
void windowScreenPresent(const uint32_t* rgb, int width, int height, int top, int bottom, bool all);
void windowScreenToggleFullscreen();

// The text cell (80x25 over the picture, 0-based) under window point
// (x, y), in the window's coordinates; a point off the picture gives a
// cell off the page.
void windowScreenCellAt(int x, int y, int* col, int* row);
// The height of the picture in the window's coordinates (0: not shown yet).
int windowScreenPictureHeight();
