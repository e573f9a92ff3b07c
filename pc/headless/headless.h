// SPDX-License-Identifier: MIT
// The headless front end: scripted keys, virtual time, and dumps of the
// machine when the run ends.
#pragma once

#include <string>
#include <vector>

struct HeadlessKey {
    enum Kind { Press, Raw, Break, Tap, Scroll } kind;
    unsigned scan;   // make code (Press, Raw)
    int extended;    // grey key: E0h before its codes
    unsigned word;   // BIOS key word to queue (Press)
    int col = 0, row = 0;  // the tapped cell, 0-based (Tap); lines down, or up if negative (Scroll: row)
};

struct HeadlessOptions {
    std::string dir;
    std::vector<HeadlessKey> keys;
    size_t heap = 0;  // 0: unlimited
    std::string text, attrs, png, vram, dac, log;
};

// Parses the command line; on a bad option or key token returns false with
// a one-line message in `error`. Output paths come back absolute.
bool headlessParse(int argc, char** argv, HeadlessOptions& options, std::string& error);

// Parses one key token ("Enter", "a", "scan:4D", "tap:20,11", "scroll:-3", ...). Declared for the tests;
// headlessParse uses it.
bool headlessKey(const std::string& token, HeadlessKey& key);

// Installs the headless host for a parsed command line. Returns 0, or the
// exit status with a message in `error`: PC_EXIT_DUMP_FAILED when the log
// cannot be created, PC_EXIT_USAGE when the directory cannot be entered.
int headlessStart(const HeadlessOptions& options, std::string& error);
