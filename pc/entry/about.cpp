// SPDX-License-Identifier: MIT
// pcAbout for programs of one's own that say nothing about themselves. In a
// file of its own, so that no reader of pcAbout sees these values (they
// would be folded in) and the library member is taken only when needed.
#include "pc/entry/commandline.h"

__attribute__((weak)) extern const PcAbout pcAbout = {nullptr, "A program on the emulated PC.", nullptr, nullptr,
                                                       nullptr, ""};
