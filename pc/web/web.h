// SPDX-License-Identifier: MIT
// The web front end: the emulated PC on a canvas of a web page.
#pragma once

// Brings the page's side up (canvas, keyboard, sound, where the package's
// files are fetched from) and installs the PcHost.
void pcWebStart();
