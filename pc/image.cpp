// SPDX-License-Identifier: MIT
#include "pc/image.h"

#include <cstring>

#include "pc/render.h"

int pcImageUpdate(PcImage* im, bool* all, int* top, int* bottom) {
    pcDisplayTake(&im->taken, PC_DISPLAY_WITH_PHASES);
    if (!*all && pcDisplaySame(im->taken, im->shownDisplay)) return 0;
    im->taken.bytes.swap(im->shownDisplay.bytes);
    im->rendered.resize(PC_RENDER_MAX_WIDTH * PC_RENDER_MAX_HEIGHT);
    int w, h;
    pcRender(im->rendered.data(), &w, &h);
    *all = *all || w != im->width || h != im->height;
    *top = 0, *bottom = h;
    if (!*all) {
        const uint32_t* now = im->rendered.data();
        const uint32_t* was = im->shown.data();
        auto same = [&](int y) { return !std::memcmp(now + size_t(y) * w, was + size_t(y) * w, size_t(w) * 4); };
        while (*top < h && same(*top)) ++*top;
        while (*bottom > *top && same(*bottom - 1)) --*bottom;
    }
    im->rendered.swap(im->shown);
    im->width = w;
    im->height = h;
    return *top < *bottom;
}
