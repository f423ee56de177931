#!/usr/bin/env bash
# Installs, from Debian's packages, everything that building the project and
# running every test leg needs. Run as root on Debian 12 (bookworm).
#
#   tools/install-prerequisites.sh          every leg's tools
#   tools/install-prerequisites.sh --list   print the package names only
set -euo pipefail

packages=(
  # native build, tests, benchmarks
  cmake ninja-build make g++ googletest libgtest-dev libbenchmark-dev
  libffi-dev valgrind pkg-config
  # sanitizers and fuzzing
  clang lld libclang-rt-14-dev
  # static analysis and format
  clang-tidy clang-format cppcheck
  # the dialogue as a person types it
  luit
  # Windows: mingw-w64 builds, tests under Wine in an Xvfb display
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 xvfb xdotool x11-apps
  imagemagick xauth fonts-wine libxrender1 libxrandr2 unzip
  # release packages and their checks
  dpkg-dev lintian file groff man-db
  # other processors under qemu-user
  qemu-user
  g++-i686-linux-gnu g++-aarch64-linux-gnu g++-s390x-linux-gnu
  g++-arm-linux-gnueabihf g++-m68k-linux-gnu g++-mips64el-linux-gnuabi64
  g++-arm-linux-gnueabi g++-riscv64-linux-gnu g++-powerpc64le-linux-gnu
  g++-powerpc64-linux-gnu g++-powerpc-linux-gnu g++-mipsel-linux-gnu
  g++-mips-linux-gnu g++-mips64-linux-gnuabi64 g++-sparc64-linux-gnu
  g++-hppa-linux-gnu g++-alpha-linux-gnu
)

if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
