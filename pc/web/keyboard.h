// The page's keyboard events fed to the emulated PC's keyboard.
//
// A key's place comes from KeyboardEvent.code (the physical key, whatever the
// layout) and its character from KeyboardEvent.key (what the user's layout
// types), just as the window takes SDL's scancode and text input.
#pragma once

// A key event as the page gives it: `code` and `key` are the event's strings.
struct WebKeyEvent {
    const char* code;
    const char* key;
    bool down;
    bool shift, ctrl, alt;
};

// The USB HID usage (keyboard page) of a KeyboardEvent.code name, or 0.
int webUsageForCode(const char* code);

// Feeds one event to the machine. Returns 1 when it was Ctrl+Break, 0
// otherwise, and -1 for a key the PC keyboard lacks (left to the browser).
int webKeyEvent(const WebKeyEvent& e);
