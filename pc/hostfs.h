// SPDX-License-Identifier: MIT
// The host's side of the DOS files: the entries that DOS names are matched
// against, opened and read by number. A native build reads a folder of the
// host (pc/hostfs.cpp); the web page reads the files it fetched from its own
// folder (pc/web/files.cpp). Nothing outside pc/ includes this.
#pragma once

#include <cstddef>

// Opens the entry `hostName` for reading: a handle, or -1 with errno ENOENT
// when no entry has that name (any other errno: the name is taken, but not
// by a file the machine may read).
int pcHostOpen(const char* hostName);
// Reads up to `n` bytes: 0 at the end or on a read error.
size_t pcHostRead(int file, void* dst, size_t n);
void pcHostClose(int file);
// Calls `each` with the name of every entry until it returns false. Returns
// false when the entries cannot be listed.
using PcHostEntry = bool (*)(const char* hostName, void* context);
bool pcHostEntries(PcHostEntry each, void* context);
