// SPDX-License-Identifier: MIT
#include "pc/window/gesture.h"

#include <cmath>

namespace {

// A finger that strays less than this part of a text row is still tapping.
constexpr float kTapSlopRows = 0.5f;

}  // namespace

void windowFingerDown(WindowFinger* f, long long id, float y) {
    if (!f->down) *f = {id, true, false, y, y};
}

int windowFingerMove(WindowFinger* f, long long id, float y, float rowHeight) {
    if (!f->down || id != f->id || !(rowHeight > 0)) return 0;
    if (std::fabs(y - f->startY) >= kTapSlopRows * rowHeight) f->swiped = true;
    if (!f->swiped) return 0;
    const int lines = int((f->lastY - y) / rowHeight);
    f->lastY -= float(lines) * rowHeight;
    return lines;
}

bool windowFingerUp(WindowFinger* f, long long id) {
    if (!f->down || id != f->id) return false;
    f->down = false;
    return !f->swiped;
}
