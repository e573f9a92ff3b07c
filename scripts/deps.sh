# Debian packages readfile needs, in two lists.

# Running readfile: the libraries its programs load. The Debian package
# (scripts/package.sh) depends on these by itself; they are listed for a
# tree installed with `cmake --install`.
READFILE_RUN_DEPS=(
  libc6 libstdc++6 libgcc-s1
  libsdl2-2.0-0 libx11-6
  libpng16-16 zlib1g libtinfo6
  libgif7 libimagequant0
)

# Building and testing readfile, and making its Debian package.
READFILE_BUILD_DEPS=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev
  console-setup-linux psf-unifont unifont
  libsdl2-dev
  libncurses-dev libvterm-dev
  libgif-dev libstb-dev libimagequant-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev
  tmux less valgrind python3
  dpkg-dev file lintian man-db groff-base
)

# What scripts/setup.sh installs.
READFILE_DEPS=("${READFILE_BUILD_DEPS[@]}")
