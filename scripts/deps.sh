# Debian packages the build, the program and the tests need.
READFILE_DEPS=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev
  console-setup-linux psf-unifont unifont
  libsdl2-dev
  libncurses-dev libvterm-dev
  libgif-dev libstb-dev libimagequant-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev
  tmux less valgrind python3 xterm
)
