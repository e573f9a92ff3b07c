// SPDX-License-Identifier: MIT
// The web front end: the emulated PC on a canvas of a web page.
#pragma once

// Brings the page's side up (canvas, keyboard, sound, the package's files in
// folder /dos, the current directory) and installs the PcHost.
void pcWebStart();
