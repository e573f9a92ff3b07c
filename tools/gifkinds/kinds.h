// SPDX-License-Identifier: MIT
// Synthetic pictures for measuring GIF decoders, each one the kind of
// picture whose LZW strings are short: a photo-like scene dithered by error
// diffusion, a fractal plasma cloud, and random noise from an encoder that
// starts its string table afresh before the codes grow past 9 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gifkinds {

using Bytes = std::vector<uint8_t>;

// A whole GIF file of `kind` (see names()), 320x200 with a 256-entry table.
// Empty for a kind that is not known.
Bytes make(const std::string& kind);
const std::vector<std::string>& names();

}  // namespace gifkinds
