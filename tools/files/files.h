// SPDX-License-Identifier: MIT
// Whole files in and out, for the author tools: inputs read with a bound on
// their size, outputs that appear complete or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the regular file at `path` into `bytes`. A file larger than `limit`
// bytes is refused rather than read. Returns "" or what went wrong.
std::string readWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);

// Writes `size` bytes to `path` through a new file beside it that is renamed
// over `path` once complete, so that nothing ever sees half a file and a
// failure leaves `path` as it was. The file gets mode 0666 less the umask,
// as the user's other files do. Returns "" or what went wrong.
std::string writeWholeFile(const std::string& path, const void* data, size_t size);
