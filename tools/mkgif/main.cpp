// SPDX-License-Identifier: MIT
// mkgif: turns a PNG, JPEG or GIF of any size into a picture the reader's
// gallery shows: fitted into the 320x200 screen as the screen is seen, at
// 4:3, with black borders; quantised to 256 colours with dithering, in the
// 6-bit colour the VGA's registers hold; written in the subset of GIF the
// decoder reads.
//
//   mkgif [--no-dither] IN OUT
#include <iostream>
#include <string>
#include <vector>

#include "tools/files/files.h"
#include "tools/gif/gifwrite.h"
#include "tools/picture/picture.h"

namespace {

// Larger files than this are no pictures an author means to show.
constexpr size_t kMostInput = size_t(256) << 20;

const char kUsage[] =
    "usage: mkgif [--no-dither] IN OUT\n"
    "Fits IN (PNG, JPEG or GIF) into a 320x200 VGA picture shown at 4:3 (black borders),\n"
    "quantises it to 256 colours of 6 bits per component, and writes it as a GIF the\n"
    "reader shows.\n";

}  // namespace

int main(int argc, char** argv) {
    bool dither = true;
    std::vector<std::string> files;
    for (int k = 1; k < argc; k++) {
        std::string arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--no-dither") dither = false;
        else if (arg.rfind("-", 0) == 0) {
            std::cerr << "mkgif: unknown option " << arg << "\n" << kUsage;
            return 1;
        } else files.push_back(arg);
    }
    if (files.size() != 2) {
        std::cerr << kUsage;
        return 1;
    }
    std::vector<uint8_t> bytes;
    Rgba source;
    std::string kind;
    std::string error = readWholeFile(files[0], kMostInput, bytes);
    if (error.empty() && !(error = decodePicture(bytes, source, kind)).empty()) error = files[0] + ": " + error;
    ScreenPicture picture;
    if (error.empty()) error = makeScreenPicture(source, dither, picture);
    if (error.empty()) {
        error = writeGif(files[1], picture.pixels.data(), picture.kWidth, picture.kHeight, picture.palette);
    }
    if (!error.empty()) {
        std::cerr << "mkgif: " << error << "\n";
        return 1;
    }
    return 0;
}
