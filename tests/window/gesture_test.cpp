// SPDX-License-Identifier: MIT
// Touch gestures: taps and swipes by lines.
#include <gtest/gtest.h>

#include <vector>

#include "pc/window/gesture.h"

namespace {

constexpr float kRow = 0.04f;  // a text row's height, as a fraction of the window's

// Moves finger 1 down at `from`, through `moves`; returns the lines scrolled
// at each move, and whether lifting it was a tap.
std::vector<int> swipe(float from, const std::vector<float>& moves, bool* tap) {
    WindowFinger f;
    windowFingerDown(&f, 1, from);
    std::vector<int> lines;
    for (float y : moves) lines.push_back(windowFingerMove(&f, 1, y, kRow));
    *tap = windowFingerUp(&f, 1);
    return lines;
}

TEST(WindowGesture, TapsAndSwipes) {
    struct Case {
        std::vector<float> moves;
        std::vector<int> lines;
        bool tap;
    } cases[] = {
        {{}, {}, true},
        {{0.51f, 0.49f}, {0, 0}, true},                      // a jitter within half a row
        {{0.45f, 0.40f, 0.30f}, {1, 1, 3}, false},           // up five rows: the text moves up, lines down
        {{0.60f, 0.62f}, {-2, -1}, false},                   // down: back towards the start
        {{0.45f, 0.52f}, {1, -1}, false},                    // up, then back past where it began
        {{0.53f, 0.50f}, {0, 0}, false},                     // strayed over half a row: no longer a tap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.moves));
        bool tap = false;
        EXPECT_EQ(swipe(0.5f, c.moves, &tap), c.lines);
        EXPECT_EQ(tap, c.tap);
    }
}

// A second finger neither scrolls nor taps, nor takes over the first.
TEST(WindowGesture, OneFingerAtATime) {
    WindowFinger f;
    windowFingerDown(&f, 1, 0.5f);
    windowFingerDown(&f, 2, 0.9f);
    EXPECT_EQ(windowFingerMove(&f, 2, 0.1f, kRow), 0);
    EXPECT_FALSE(windowFingerUp(&f, 2));
    EXPECT_EQ(windowFingerMove(&f, 1, 0.42f, kRow), 2);
    EXPECT_FALSE(windowFingerUp(&f, 1));
    EXPECT_EQ(windowFingerMove(&f, 1, 0.1f, kRow), 0);  // lifted
}

}  // namespace
