# SPDX-License-Identifier: MIT
# Debian packages readfile needs, in two lists: running it, and building and
# testing it.

# Running readfile: the libraries its programs load. The Debian package
# (scripts/package.sh) depends on these by itself; they are listed for a
# tree installed with `cmake --install`.
READFILE_RUN_DEPS=(
  libc6 libstdc++6 libgcc-s1
  libsdl2-2.0-0 libx11-6
  libpng16-16 zlib1g libtinfo6
  libgif7 libimagequant0 libturbojpeg0
)

# Building and testing readfile, its web pages and its Debian package: what
# scripts/setup.sh installs.
READFILE_DEPS=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev
  console-setup-linux psf-unifont unifont
  libsdl2-dev
  libncurses-dev libvterm-dev
  libgif-dev libstb-dev libimagequant-dev libturbojpeg0-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev
  tmux less valgrind python3 xterm xfonts-base
  emscripten terser chromium brotli
  dpkg-dev file lintian man-db groff-base
)
READFILE_BUILD_DEPS=("${READFILE_DEPS[@]}")

# What the web pages alone need (scripts/web.sh): emscripten, and the build
# machine's compiler and fonts for the glyph table.
READFILE_WEB_DEPS=(
  build-essential cmake zlib1g-dev libpng-dev
  console-setup-linux unifont
  emscripten terser python3
)

# readfile_install_missing PACKAGE...: installs those not installed yet (as
# root; otherwise prints the apt-get line to run, and fails).
readfile_install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${missing[@]}" ||
      { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
  else
    echo "readfile needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
}
