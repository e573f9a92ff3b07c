// SPDX-License-Identifier: MIT
// What can befall the window from outside: the X server going away (killed,
// or our connection cut by another client), the window destroyed by another
// client, and termination signals.
#pragma once

// Takes SIGINT and SIGTERM over from SDL; call once SDL's events are up,
// before its video: until windowCatchHostFaults they end the program at once.
void windowCatchStartSignals();
// Installs the display's handlers, and lets the signals become SDL's quit
// event; call once the window is up.
void windowCatchHostFaults();
// Whether the display or the window has gone: nothing may be asked of it then.
bool windowDisplayGone();
// The exit status for SDL's quit event: PC_EXIT_TERMINATED after SIGTERM,
// else PC_EXIT_BREAK (the window closed, or SIGINT).
int windowQuitStatus();
