#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the demo's font, DEMO.FNT, from the Terminus 16-row Latin console
# font of Debian's console-setup-linux package.
#   make-font.sh VGLFONT OUTPUT
set -e
exec "$1" /usr/share/consolefonts/Lat15-Terminus16.psf.gz "$2"
