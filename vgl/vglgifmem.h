// SPDX-License-Identifier: MIT
// vglGif on a file already in memory: the same decoder, without the file
// open and reads, for measuring the decoder alone. Not part of the
// library's interface in vgl.h.
#pragma once

#include <cstddef>
#include <cstdint>

int vglGifMemory(const uint8_t* data, size_t bytes, uint8_t* buffer, int8_t* pal, int16_t* width, int16_t* height);

// Why a file in memory does not have the one layout vglGif reads (see
// vglgif.cpp), or null when it has: for readfile-check, so that the reader
// and the checker share one account of what the reader takes.
const char* vglGifLayoutFault(const uint8_t* data, size_t bytes);
