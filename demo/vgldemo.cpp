// SPDX-License-Identifier: MIT
// vgldemo: a tour of the vgl library, one scene after another on any key;
// Escape ends it in any scene.
//
//   1. A picture: PLASMA.GIF decoded into VGA memory while the palette is
//      black, faded in, and faded out when the scene ends.
//   2. Colour cycling: two bands of 32 registers faded in, then turned one
//      register a frame in opposite directions, and faded out again.
//   3. Double buffering: a still scene drawn once off-screen; every frame
//      copies it to a second surface, puts a ship on it and shows what
//      changed at the retrace. The arrows, held down, steer the ship through
//      the keyboard trap; a swatch shows the colour under its nose.
//   4. Text in each style of a loaded font, each line measured with the text
//      cursor and ruled to its length. Keys is remapped so that Left Shift,
//      held, makes the text bold.
//
// DEMO.FNT is made by the vglfont tool (see make-font.sh), PLASMA.GIF by
// `gifkinds plasma`; like every file the library opens, they are looked for in
// the current directory.
#include "pc/program.h"

#include <cstdint>

#include "console/console.h"
#include "vgl/vgl.h"

namespace {

constexpr int kEscape = 27;

uint8_t scene[64000];  // a still picture, drawn once a scene
uint8_t image[64000];  // the scene with the ship, built anew every frame

// The next key typed, or 0 when none is waiting.
int keyTyped() { return conKeyWaiting() ? conReadKey() : 0; }

// Waits for a key (each poll lets the machine run a frame); 1 when it was
// Escape.
int waitForKey() {
    int key;
    while (!(key = keyTyped())) {
    }
    return key == kEscape;
}

// ---------------------------------------------------------------- 1: a picture

int pictureScene() {
    static int8_t palette[768];
    vglInit();
    vglBlack();
    int16_t width = 0, height = 0;
    vglGif("PLASMA.GIF", _BUFFER, palette, &width, &height);  // drawn unseen, into VGA memory
    vglFadeIn(palette);
    int escape = waitForKey();
    vglFadeOut(palette);
    return escape;
}

// ---------------------------------------------------------------- 2: colour cycling

// Two bands of 32 registers, each a ramp up and down again, so that turning
// them makes the colour flow.
constexpr int kBand = 32, kWarm = 64, kCool = 96;

int cycleScene() {
    int8_t warm[kBand * 3], cool[kBand * 3];
    for (int i = 0; i < kBand; i++) {
        int8_t level = int8_t(i < kBand / 2 ? i * 4 : (kBand - 1 - i) * 4);
        int8_t* w = warm + i * 3;
        int8_t* c = cool + i * 3;
        w[0] = 63, w[1] = level, w[2] = 0;  // red to yellow
        c[0] = 0, c[1] = level, c[2] = 63;  // blue to cyan
    }
    vglInit();
    vglBlack();
    vglBuffer(scene);
    vglClear(0);
    vglClearL(100, kWarm);  // the top half in the band's first colour
    for (int16_t i = 0; i < kBand; i++) {
        vglBox(int16_t(i * 10), 20, 10, 60, int16_t(kWarm + i));
        vglBox(int16_t(i * 10), 120, 10, 60, int16_t(kCool + i));
    }
    vglUpdateW();
    vglPartFadeIn(kWarm, kBand, warm);
    vglPartFadeIn(kCool, kBand, cool);
    int key;
    while (!(key = keyTyped())) {
        vglPartCycleL(kWarm, kBand, warm);
        vglPartCycleR(kCool, kBand, cool);
    }
    vglPartFadeOut(kWarm, kBand, warm);
    vglPartFadeOut(kCool, kBand, cool);
    return key == kEscape;
}

// ---------------------------------------------------------------- 3: double buffering

// Sprites as pixel art: '.' is 0, the transparent value; letters are colours.
struct Sprite {
    int16_t width, height;
    uint8_t pixels[16 * 16];
};

Sprite makeSprite(const char* const* art, int16_t height) {
    Sprite s{0, height, {}};
    while (art[0][s.width]) s.width++;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < s.width; x++) {
            char ch = art[y][x];
            s.pixels[y * s.width + x] = ch == '#' ? 15 : ch == 'o' ? 12 : ch == '+' ? 14 : 0;
        }
    }
    return s;
}

const char* const kShipArt[] = {
    ".....#.....", "....###....", "....#o#....", "...##o##...", "...#####...", "..#######..",
    ".##.###.##.", "##..###..##", "#...+.+...#", "....+.+....", "...........",
};
const char* const kStarArt[] = {
    "...+...", "...+...", "..+#+..", "+++#+++", "..+#+..", "...+...", "...+...",
};

constexpr int kStatusRows = 14;  // the swatch's band at the top

void drawStill() {
    vglBuffer(scene);
    vglClear(0);
    uint32_t seed = 1;
    for (int i = 0; i < 120; i++) {  // faint stars far away
        seed = seed * 1103515245u + 12345u;
        vglPutPel(int16_t(seed >> 16) % 320, int16_t(kStatusRows + (seed >> 8) % (200 - kStatusRows)), 7);
    }
    vglBox(176, 24, 132, 150, 18);  // a grey panel with a white rim
    vglHLine(24, 176, 132, 15);
    vglHLine(173, 176, 132, 15);
    vglBox(176, 24, 1, 150, 15);
    vglBox(307, 24, 1, 150, 15);
    for (int16_t i = 0; i <= 16; i++) {  // string art: each line from one edge to the other
        vglLine(184, int16_t(32 + i * 8), int16_t(184 + i * 7), 166, int16_t(32 + i));
    }
    Sprite star = makeSprite(kStarArt, 7);
    for (int16_t i = 0; i < 6; i++) {
        vglPutSprite(int16_t(20 + i * 50), 30, star.width, star.height, star.pixels);
        vglPutSprite(int16_t(45 + i * 50), 180, star.width, star.height, star.pixels);
    }
}

int shipScene() {
    vglInit();
    drawStill();
    const Sprite ship = makeSprite(kShipArt, 11);
    int x = 236, y = 90, shownX = x, shownY = y;
    vglBuffer(image);
    vglPut(0, 0, 320, 200, scene);
    vglUpdate();  // the first image whole
    vglTrapKeys();
    int key;
    while (!(key = keyTyped())) {
        // vglKeyStatus: Up, Down, Left, Right, each 1 while held.
        y += 2 * (vglKeyStatus[1] - vglKeyStatus[0]);
        x += 2 * (vglKeyStatus[3] - vglKeyStatus[2]);
        x = x < 0 ? 0 : x > 320 - ship.width ? 320 - ship.width : x;
        y = y < kStatusRows ? kStatusRows : y > 200 - ship.height ? 200 - ship.height : y;

        vglBuffer(scene);
        uint8_t under = vglGetPel(int16_t(x + 5), int16_t(y - 1));  // just ahead of the nose
        vglBuffer(image);
        vglPut(0, 0, 320, 200, scene);
        vglPutSprite(int16_t(x), int16_t(y), ship.width, ship.height, ship.pixels);
        vglClearL(kStatusRows, 8);
        vglBox(4, 3, 24, 8, under);
        // Only what changed: the status rows at the retrace, then the
        // rectangle the ship left and the one it is in.
        vglUpdateLW(kStatusRows);
        int left = x < shownX ? x : shownX, top = y < shownY ? y : shownY;
        vglCopy(int16_t(left), int16_t(top), int16_t(ship.width + (x > shownX ? x - shownX : shownX - x)),
                int16_t(ship.height + (y > shownY ? y - shownY : shownY - y)));
        shownX = x, shownY = y;
    }
    vglReleaseKeys();
    return key == kEscape;
}

// ---------------------------------------------------------------- 4: text

constexpr int kRule = 14;  // the colour of the measuring rules

// Each style on a line of its own, with a rule under it as long as the
// cursor moved while it was written.
void drawText(int bold) {
    static const struct {
        const char* words;
        int16_t ink;
        void (*on)();
    } styles[] = {
        {"Plain text", 15, [] {}},
        {"Italic text", 11, [] { vglItalicsOn(); }},
        {"Shadowed text", 15, [] { vglShadowOn(2); }},
        {"Underlined text", 10, [] { vglUnderlineOn(1); }},
        {"All of them", 12, [] { vglItalicsOn(), vglShadowOn(1), vglUnderlineOn(2); }},
    };
    vglBuffer(scene);
    vglClear(1);
    vglShadowColor(13);
    vglUnderlineColor(9);
    int16_t baseline = 30;
    for (const auto& style : styles) {
        vglItalicsOff(), vglShadowOff(), vglUnderlineOff();
        bold ? vglBoldOn() : vglBoldOff();
        style.on();
        vglTextColor(style.ink);
        vglGotoXY(12, baseline);
        int16_t start = vglGetX();
        vglPutc('>');
        vglPutc(' ');
        vglPuts(style.words);
        vglHLine(int16_t(vglGetY() + 6), start, int16_t(vglGetX() - start), kRule);
        baseline = int16_t(baseline + 34);
    }
    vglItalicsOff(), vglShadowOff(), vglUnderlineOff(), vglBoldOff();
}

int textScene() {
    static int8_t colours[768];
    const int8_t named[][4] = {{1, 0, 0, 20},   {9, 20, 20, 63},  {10, 20, 63, 20}, {11, 20, 63, 63},
                               {12, 63, 20, 20}, {13, 40, 0, 40}, {14, 63, 63, 20}, {15, 63, 63, 63}};
    for (const auto& c : named) colours[c[0] * 3] = c[1], colours[c[0] * 3 + 1] = c[2], colours[c[0] * 3 + 2] = c[3];
    static const int8_t gold[3] = {63, 48, 0};
    vglInit();
    vglSetPal(colours);
    vglSetPartPal(kRule, 1, gold);
    const KEYMAP arrows = Keys[0];
    Keys[0] = {0x2A, 0xAA};  // Left Shift in place of Up
    vglTrapKeys();
    int key, drawn = -1;
    while (!(key = keyTyped())) {
        if (vglKeyStatus[0] != drawn) {
            drawn = vglKeyStatus[0];
            drawText(drawn);
            vglUpdateL(100);              // the top half at once,
            vglCopyW(0, 100, 320, 100);   // the bottom half at the retrace
        }
    }
    vglReleaseKeys();
    Keys[0] = arrows;
    return key == kEscape;
}

}  // namespace

int main(int, char**) {
    int loaded = vglLoadFont("DEMO.FNT");
    int (*const scenes[])() = {pictureScene, cycleScene, shipScene, textScene};
    for (int k = 0;; k = (k + 1) % 4) {
        if (scenes[k] == textScene && !loaded) continue;
        if (scenes[k]()) break;
    }
    vglTerm();
    return 0;
}
