// SPDX-License-Identifier: MIT
// SDL's key and text events fed to the emulated PC's keyboard.
//
// A typing key's character comes from SDL's text input, which follows the
// user's layout and dead keys, in an event of its own right after the key's
// press. So the press of a typing key waits for that text, and the two make
// one key word: the key's scan code with the character in CP437.
#pragma once

#include <SDL_events.h>

// Starts from the host's lock state (SDL_GetModState()).
void windowKeyboardStart(SDL_Keymod hostMods);
// A press or a release. Returns 1 when it was Ctrl+Break.
int windowKeyEvent(const SDL_KeyboardEvent& e);
void windowTextEvent(const SDL_TextInputEvent& e);
// After a batch of events: a typing key whose text never came (a dead key,
// a character CP437 lacks) still gives its make code to the raw tap.
void windowKeyboardFlush();
