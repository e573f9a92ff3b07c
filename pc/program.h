// SPDX-License-Identifier: MIT
// The program keeps its own `main(argc, argv)`, as it had on DOS. Including
// this header first renames it, so that the executable's real entry can bring
// the machine and its front end up before the program runs and take it down
// whichever way the program ends.
//
// The entry takes its own options first (readfile::headless: those of
// readfile-headless; readfile::desktop: --frontend, --help, --version) and
// ends them at `--`. The program's argv is argv[0], the command as it was
// started, then every argument after the `--`, each exactly as given:
//   myprog --frontend terminal -- picture.gif -v   ->  {"myprog", "picture.gif", "-v"}
// Without a `--` the program gets argv[0] alone.
#pragma once

int pcProgramMain(int argc, char** argv);

#define main pcProgramMain

// What the program reads before its machine's front end starts, so that a
// refusal is said on a clean terminal: 0 to go on, else the exit status
// (after its messages on stderr). A program without it needs nothing.
int pcProgramPrepare();
