#!/usr/bin/env bash
# Installs, from Debian's packages, what building the project and running
# its test legs need, in sets named as ./test.sh names its legs. Debian 12
# (bookworm), as root; run as another user it asks sudo.
#
#   tools/install-prerequisites.sh [--simulate] [--all | SET...]
#   tools/install-prerequisites.sh --list [--all | SET...]
#   tools/install-prerequisites.sh --sets | --help
#
# The `native` set (build, run and test the program natively) always comes;
# each named set adds its packages, --all adds every set. Before installing
# it says which packages it names, how many apt installs with their
# dependencies, and their download and installed sizes; --simulate stops
# there, --list prints the package names only.
set -euo pipefail

sets_order=()
declare -A sets
add_set() { # add_set <name> <package>...
  sets_order+=("$1")
  sets[$1]="${*:2}"
}

windows=(g++-mingw-w64-x86-64 wine64 xvfb xauth xdotool x11-apps imagemagick
  fonts-wine libxrender1 libxrandr2)
# lld: the tag folding test links with it too when it is installed.
cross=(qemu-user lld)
# The cross legs, one per line of cmake/cross-linux.txt: triple, qemu, leg.
cross_legs=() library_legs=()
while read -r triple _ leg _; do
  cross_legs+=("$triple")
  if [ "$leg" = library ]; then library_legs+=("$triple"); fi
done < <(grep -v -e '^#' -e '^[[:space:]]*$' \
  "$(dirname "$0")/../cmake/cross-linux.txt")

add_set native cmake ninja-build make g++ googletest libgtest-dev pkg-config \
  luit
add_set docs python3 g++
add_set sanitizers clang lld libclang-rt-14-dev
add_set makefiles make g++-mingw-w64-x86-64
add_set windows "${windows[@]}"
add_set windows-clang clang lld "${windows[@]}"
add_set windows-x86 g++-mingw-w64-i686
add_set packages dpkg-dev lintian file groff man-db pkg-config python3
add_set windows-package "${windows[@]}" unzip python3
for triple in "${cross_legs[@]}"; do
  add_set "$triple" "${cross[@]}" "g++-$triple"
done
add_set cross-library "${cross[@]}" "${library_legs[@]/#/g++-}"
add_set fuzz clang lld libclang-rt-14-dev
add_set static-analysis clang-tidy cppcheck
add_set format clang-format
# Not a leg: bench/run.sh.
add_set bench libbenchmark-dev libffi-dev valgrind pkg-config

usage() {
  cat <<EOF
Usage: tools/install-prerequisites.sh [--simulate] [--all | SET...]
       tools/install-prerequisites.sh --list [--all | SET...]
       tools/install-prerequisites.sh --sets | --help

Installs the Debian packages that the native build, the program and its
native tests need (set native), and those of each named SET, or of every
set with --all. Run as root (as another user it asks sudo). It first says
what it installs and how much.

  --simulate  say what would be installed and how much, install nothing
  --list      the package names only, one a line
  --sets      every set with its packages
  --help      this text

The sets are the legs of ./test.sh, and bench (bench/run.sh).
EOF
}

mode=install
names=()
for argument in "$@"; do
  case $argument in
    --simulate | -s) mode=simulate ;;
    --list) mode=list ;;
    --sets) mode=sets ;;
    --all) names=("${sets_order[@]}") ;;
    --help | -h)
      usage
      exit 0
      ;;
    -*)
      echo "install-prerequisites.sh: unknown option '$argument'" >&2
      usage >&2
      exit 2
      ;;
    *)
      if [ -z "${sets[$argument]+set}" ]; then
        echo "install-prerequisites.sh: no set '$argument'; the sets:" \
          "${sets_order[*]}" >&2
        exit 2
      fi
      names+=("$argument")
      ;;
  esac
done

if [ "$mode" = sets ]; then
  for name in "${sets_order[@]}"; do
    printf '%-24s %s\n' "$name" "${sets[$name]}"
  done
  exit 0
fi

# The packages of native and the named sets, each once, in order.
chosen=(native)
for name in "${names[@]}"; do
  [[ " ${chosen[*]} " == *" $name "* ]] || chosen+=("$name")
done
packages=()
for name in "${chosen[@]}"; do
  for package in ${sets[$name]}; do
    [[ " ${packages[*]} " == *" $package "* ]] || packages+=("$package")
  done
done

if [ "$mode" = list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

if [ "$mode" = install ] && [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null; then
    echo "install-prerequisites.sh: not root; running it again with sudo"
    exec sudo -- "$0" "$@"
  fi
  echo "install-prerequisites.sh: run it as root (no sudo here)," \
    "or with --simulate to see what it would install" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
[ "$mode" = simulate ] || apt-get update -qq

# What apt installs for the packages, dependencies included: count and
# sizes, from a simulated install and the package records.
simulated=$(apt-get install --simulate --no-install-recommends \
  "${packages[@]}" 2>&1) || {
  echo "$simulated" >&2
  echo "install-prerequisites.sh: apt cannot install these packages;" \
    "are the package lists current (apt-get update)?" >&2
  exit 1
}
mapfile -t installs < <(sed -n \
  's/^Inst \([^ ]*\) \(\[[^]]*\] \)\{0,1\}(\([^ ]*\) .*/\1=\3/p' \
  <<<"$simulated")
echo "sets: ${chosen[*]}"
echo "packages named (${#packages[@]}):"
echo "  ${packages[*]}" | fold -s -w 76 | sed 's/ *$//; 2,$s/^/  /'
if [ ${#installs[@]} -eq 0 ]; then
  echo "nothing to install: every one of them is installed"
  exit 0
fi
apt-cache show --no-all-versions "${installs[@]}" | awk -v count=${#installs[@]} '
  function size(bytes) {
    return bytes >= 1e9 ? sprintf("%.1f GB", bytes / 1e9) \
                        : sprintf("%.0f MB", bytes / 1e6)
  }
  /^Size: / { download += $2 }
  /^Installed-Size: / { installed += $2 * 1024 }
  END {
    printf "to install with their dependencies: %d packages, %s to " \
      "download, %s installed\n", count, size(download), size(installed)
  }'
[ "$mode" = install ] || exit 0

apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
echo "installed: ${#installs[@]} packages"
