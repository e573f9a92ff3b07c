// SPDX-License-Identifier: MIT
// readfile-check's checks, for the tools that check a package they made.
#pragma once

#include <string>
#include <vector>

struct CheckMessage {
    std::string file;  // as it should be printed: the folder's path joined to the name
    int line;
    int error;         // 1: an error, 0: a warning
    std::string text;
};

// Checks the package in `folder` as the reader would meet it: its manifest
// (or the compiled-in catalogue), every file the catalogue names, opened by
// its DOS name, documents through the program's loader and pictures against
// what its GIF reader takes, and the folder's files no entry uses. Appends
// the messages in the order found; returns the number of errors. Sets the
// emulated PC's DOS folder to `folder`.
int checkPackage(const std::string& folder, std::vector<CheckMessage>& out);

// "FILE:LINE: error: text" or "FILE:LINE: warning: text".
std::string checkLine(const CheckMessage& m);
