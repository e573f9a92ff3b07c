// SPDX-License-Identifier: MIT
// pcProgramPrepare for programs that read nothing before they start. In a
// file of its own, so that a program's own definition is the one taken.
#include "pc/program.h"

__attribute__((weak)) int pcProgramPrepare() { return 0; }
