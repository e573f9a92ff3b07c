// SPDX-License-Identifier: MIT
// The package's content catalogue: every label, file name and line of words
// the program shows or opens. It is the package folder's package.ini when
// the folder holds one, else the one compiled in, which is made at build
// time from the bundled package's own package.ini and intro page.
#pragma once

#include <cstdint>

#include "readfile/manifest.h"

// Reads the catalogue from the emulated PC's DOS folder, once: its
// package.ini (any case), else the compiled-in one, whose files the folder
// must hold at least one of. Also sets the title screen DisplayAnsi paints.
// Returns 0, or the exit status (PC_EXIT_BAD_MANIFEST, PC_EXIT_NO_PACKAGE) after one line per fault on stderr
// ("package.ini:LINE: error: ...").
int Load_catalogue();

// What Load_catalogue does, done again each call (for measuring it).
int Read_catalogue();

// The catalogue in use: the one Load_catalogue read (loading it first if
// it has not been).
const Manifest& Current_catalogue();

// The intro page's lines, code page 437, at most MANIFEST_INTRO_LINES of at
// most MANIFEST_INTRO_WIDTH characters each.
const std::vector<std::string>& Intro_lines();

// The compiled-in manifest and intro page, as the bundled package ships them.
extern const char CatalogueManifest[];
extern const size_t CatalogueManifestSize;
extern const char CatalogueIntro[];
extern const size_t CatalogueIntroSize;
