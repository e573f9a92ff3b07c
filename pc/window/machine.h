// SPDX-License-Identifier: MIT
// The machine as the window module reaches it: through the calls the
// executable hands over at start (PcWindowMachine), under their usual names.
#pragma once

#include "pc/frontend.h"

void windowTakeMachine(const PcWindowMachine* machine);
