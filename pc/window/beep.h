// SPDX-License-Identifier: MIT
// The bell as a short beep of the PC speaker, through SDL audio.
#pragma once

// Opens the audio device on first use; with no sound device it does nothing.
void windowBeep();
void windowBeepClose();
