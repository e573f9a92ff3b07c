// What can befall the window from outside: the X server going away (killed,
// or our connection cut by another client), the window destroyed by another
// client, and termination signals.
#pragma once

// Exit status when the display or the window went away.
constexpr int WINDOW_EXIT_DISPLAY_GONE = 69;

// Installs the handlers; call once SDL's video is up.
void windowCatchHostFaults();
// Whether the display or the window has gone: nothing may be asked of it then.
bool windowDisplayGone();
// The exit status for SDL's quit event: 143 after SIGTERM, else 130 (the
// window closed, or SIGINT).
int windowQuitStatus();
