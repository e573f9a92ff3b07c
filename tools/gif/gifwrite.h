// SPDX-License-Identifier: MIT
// Writes pictures in the subset of GIF the reader's decoder takes: one
// 256-entry global colour table, one image right after it, no extension
// blocks, not interlaced.
#pragma once

#include <cstdint>
#include <string>

// `pixels` holds width x height colour indices, row after row; `palette` is
// 256 entries of 6-bit red, green, blue (0 to 63), stored in the file as
// 8-bit values that shift back to the same 6 bits. The file appears whole or
// not at all, with the user's umask. Returns an empty string, or what went
// wrong.
std::string writeGif(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t palette[768]);

// giflib's words for one of its error codes; it has none for some failures.
std::string gifErrorText(int code);
