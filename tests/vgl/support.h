// SPDX-License-Identifier: MIT
// Helpers of the vgl tests: pieces of a surface as pixel art, and a scratch
// directory that is the current one (the emulated PC opens files from there).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/host.h"
#include "tests/support/scratch.h"
#include "vgl/vgl.h"

// The colours the font tests draw with, and how region() shows them.
enum { INK = 15, SHADE = 1, UNDER = 2 };

// Rows of the width x height region at (x, y) of the current surface: '.' for
// colour 0, '#' ink, 's' shadow, 'u' underline, '?' anything else.
inline std::vector<std::string> region(int x, int y, int width, int height) {
    std::vector<std::string> rows;
    for (int r = 0; r < height; r++) {
        std::string row;
        for (int c = 0; c < width; c++) {
            uint8_t v = _BUFFER[(y + r) * 320 + x + c];
            row += v == 0 ? '.' : v == INK ? '#' : v == SHADE ? 's' : v == UNDER ? 'u' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Pixels of the current surface that are not 0.
inline int inked() {
    int n = 0;
    for (int k = 0; k < 64000; k++) n += _BUFFER[k] != 0;
    return n;
}

// The current directory for one test, removed afterwards.
struct ScratchDir : harness::ScratchCwd {
    ScratchDir() : ScratchCwd("vgl-test") {}
};
