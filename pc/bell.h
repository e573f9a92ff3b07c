// SPDX-License-Identifier: MIT
// The bell as the front ends sound it: the PC speaker's beep, a square wave.
#pragma once

// The PC BIOS sounds its bell with timer count 1331: 1193182 / 1331 Hz.
constexpr double PC_BELL_HZ = 1193182.0 / 1331.0;
constexpr double PC_BELL_SECONDS = 0.15;
constexpr double PC_BELL_RAMP_SECONDS = 0.005;  // soft edges, so the tone does not click
constexpr double PC_BELL_VOLUME = 0.2;
