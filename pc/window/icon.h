// SPDX-License-Identifier: MIT
// The window's icon, drawn from the splash picture at build time
// (dist/makeicon): windowIconSize squared pixels of 0x00RRGGBB.
#pragma once

#include <cstdint>

extern const int windowIconSize;
extern const uint32_t windowIcon[];
