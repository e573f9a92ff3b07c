// SPDX-License-Identifier: MIT
// The picture is scaled here and written straight into the window's surface,
// and only the rows that changed go to the display: a blinking cursor costs
// a few rows, not a whole image.
#include "pc/window/screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/machine.h"
#include "pc/window/icon.h"
#include "pc/scale.h"

namespace {

SDL_Window* window;
SDL_Rect windowed;  // where the window was before it went full screen
SDL_Surface* drawnOn;  // the surface the last image went to; a new one needs a full redraw
int drawnW, drawnH;    // and the size of that image
std::vector<uint32_t> staging;  // for a surface whose pixels are not 0x00RRGGBB

// Whole multiples of 160x120 keep the window 4:3; take the largest that
// leaves room on the desktop.
void defaultSize(int* w, int* h) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    int k = std::max(4, std::min(usable.w * 85 / 100 / 160, usable.h * 85 / 100 / 120));
    *w = 160 * k;
    *h = 120 * k;
}

// The largest 4:3 rectangle that fits the surface, centred.
SDL_Rect pictureRect(const SDL_Surface* s) {
    int w = s->w, h = s->w * 3 / 4;
    if (h > s->h) {
        h = s->h;
        w = s->h * 4 / 3;
    }
    return {(s->w - w) / 2, (s->h - h) / 2, w, h};
}

// The size of all displays together: a larger window would show no more
// of the picture, only cost memory (4 bytes a pixel of the window's surface).
SDL_Rect displaysBounds() {
    SDL_Rect all{0, 0, 0, 0};
    for (int k = 0; k < SDL_GetNumVideoDisplays(); k++) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(k, &b) == 0) SDL_UnionRect(&all, &b, &all);
    }
    return all;
}

// Shrinks a window larger than the displays; returns whether it was.
bool shrinkOversized() {
    const SDL_Rect cap = displaysBounds();
    int w, h;
    SDL_GetWindowSize(window, &w, &h);
    if (cap.w <= 0 || cap.h <= 0 || (w <= cap.w && h <= cap.h)) return false;
    SDL_SetWindowSize(window, std::min(w, cap.w), std::min(h, cap.h));
    return true;
}

// The X window under SDL when no window manager runs (none announces itself
// on the root window), else null: then nobody acts on a full-screen request.
bool unmanagedX11Window(Display** display, Window* x) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x = info.info.x11.window;
    const Atom check = XInternAtom(*display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(*display, DefaultRootWindow(*display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return status != Success || count == 0;
}

void setIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(windowIcon), windowIconSize, windowIconSize,
                                                 32, windowIconSize * 4, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Scales the changed rows into the surface; returns the output rows written.
WindowRows draw(SDL_Surface* s, const SDL_Rect& dst, const uint32_t* rgb, int width, int height, int top,
                int bottom) {
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    if (s->format->format == SDL_PIXELFORMAT_RGB888) {
        auto* at = reinterpret_cast<uint32_t*>(pixels + size_t(dst.y) * s->pitch) + dst.x;
        return windowScale(rgb, width, height, at, dst.w, dst.h, s->pitch / 4, top, bottom);
    }
    staging.resize(size_t(dst.w) * dst.h);
    WindowRows rows = windowScale(rgb, width, height, staging.data(), dst.w, dst.h, dst.w, top, bottom);
    uint8_t* at = pixels + size_t(dst.y + rows.top) * s->pitch + size_t(dst.x) * s->format->BytesPerPixel;
    SDL_ConvertPixels(dst.w, rows.bottom - rows.top, SDL_PIXELFORMAT_RGB888, staging.data() + size_t(rows.top) * dst.w,
                      dst.w * 4, s->format->format, at, s->pitch);
    return rows;
}

}  // namespace

int windowScreenOpen(const char* title) {
    int w, h;
    defaultSize(&w, &h);
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_SetWindowMinimumSize(window, 320, 240);
    setIcon();
    // On X a shared-memory image is the cheapest way to the screen: left to
    // itself SDL would go through OpenGL, which may be a software rasteriser.
    if (!std::strcmp(SDL_GetCurrentVideoDriver(), "x11")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
        windowScreenClose();
        return 1;
    }
    return 0;
}

void windowScreenClose() {
    if (window) SDL_DestroyWindow(window);  // its surface goes with it
    window = nullptr;
    drawnOn = nullptr;
}

void windowScreenPresent(const uint32_t* rgb, int width, int height, int top, int bottom, bool all) {
    if (shrinkOversized()) return;  // drawn again at the size it comes back with
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return;
    if (s != drawnOn || width != drawnW || height != drawnH) all = true;
    const SDL_Rect dst = pictureRect(s);
    if (dst.w <= 0 || dst.h <= 0) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    if (all) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        top = 0;
        bottom = height;
    }
    const WindowRows rows = draw(s, dst, rgb, width, height, top, bottom);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    drawnOn = s;
    drawnW = width;
    drawnH = height;
    const SDL_Rect changed = all ? SDL_Rect{0, 0, s->w, s->h}
                                 : SDL_Rect{dst.x, dst.y + rows.top, dst.w, rows.bottom - rows.top};
    if (changed.h > 0) SDL_UpdateWindowSurfaceRects(window, &changed, 1);
}

void windowScreenToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    }
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    // Without a window manager the X window keeps its size while SDL takes
    // it for the new one: size it ourselves, so that the size SDL reports
    // again is the window's and the picture is laid out for it.
    Display* display;
    Window x;
    if (!unmanagedX11Window(&display, &x)) return;
    SDL_Rect to = windowed;
    if (!full) SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &to);
    XMoveResizeWindow(display, x, to.x, to.y, unsigned(to.w), unsigned(to.h));
    XFlush(display);
}

namespace {

// Window coordinates to the surface's pixels, which differ on a display
// that scales windows; the picture's place in the window.
SDL_Rect pictureInWindow() {
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s) return {0, 0, 0, 0};
    int w, h;
    SDL_GetWindowSize(window, &w, &h);
    const SDL_Rect p = pictureRect(s);
    if (s->w <= 0 || s->h <= 0) return {0, 0, 0, 0};
    return {p.x * w / s->w, p.y * h / s->h, p.w * w / s->w, p.h * h / s->h};
}

// Rounds towards minus infinity, so that a point left of or above the
// picture is off the page.
int floorDiv(long long a, long long b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

void windowScreenCellAt(int x, int y, int* col, int* row) {
    const SDL_Rect p = pictureInWindow();
    if (p.w <= 0 || p.h <= 0) {
        *col = *row = -1;
        return;
    }
    *col = floorDiv((long long)(x - p.x) * PC_TEXT_COLS, p.w);
    *row = floorDiv((long long)(y - p.y) * PC_TEXT_ROWS, p.h);
}

int windowScreenPictureHeight() { return pictureInWindow().h; }
