// SPDX-License-Identifier: MIT
// One finger on the window: a tap when it lifts near where it came down,
// else a swipe that scrolls a line each time it has moved a text row's
// height (up moves the text up, as paper would). Other fingers meanwhile
// are ignored. Positions are fractions of the window's height.
#pragma once

struct WindowFinger {
    long long id = 0;
    bool down = false, swiped = false;
    float startY = 0, lastY = 0;
};

void windowFingerDown(WindowFinger* f, long long id, float y);
// The lines to scroll (+n down) for the finger's move to `y`, where a text
// row is `rowHeight` high.
int windowFingerMove(WindowFinger* f, long long id, float y, float rowHeight);
// Whether the finger's lifting is a tap.
bool windowFingerUp(WindowFinger* f, long long id);
