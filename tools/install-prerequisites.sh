#!/usr/bin/env bash
# Installs, from Debian's packages, what building the project and running
# its test legs need, in sets named as ./test.sh names its legs. Debian 12
# (bookworm), as root; run as another user it asks sudo.
#
#   tools/install-prerequisites.sh [--simulate] [--all | SET...]
#   tools/install-prerequisites.sh --list [--missing] [--all | SET...]
#   tools/install-prerequisites.sh --sets | --help
#
# The `native` set (build, run and test the program natively) always comes;
# each named set adds its packages, --all adds every set. Before installing
# it says which packages it names, how many apt installs with their
# dependencies (new and upgraded apart), and their download and installed
# sizes; --simulate stops there, --list prints the package names only
# (with --missing, only those not installed). The
# figures come from package lists refreshed first (apt-get update) when
# run as root, or say that they come from the lists as last refreshed.
set -euo pipefail

sets_order=()
declare -A sets
add_set() { # add_set <name> <package>...
  sets_order+=("$1")
  sets[$1]="${*:2}"
}

# wine64-preloader, which wine64 only suggests: without it the kernel may put
# wine64's heap over the page every Windows program needs (0x7ffe0000), and
# about one start in 8,000 then exits at once with status 1, silently.
# wine: the command `wine` on the PATH, for running the programs by hand.
# locales, fonts-ipafont-gothic, tmux: the dialogue in Wine's console, in the
# Japanese locale (made below) and with Japanese glyphs; python3: the
# configure of GoogleTest for Windows.
windows=(g++-mingw-w64-x86-64 wine64 wine64-preloader wine xvfb xauth xdotool
  x11-apps imagemagick fonts-wine libxrender1 libxrandr2 locales
  fonts-ipafont-gothic tmux python3)
# lld: the tag folding test links with it too when it is installed.
cross=(qemu-user lld)
# The cross legs, one per line of cmake/cross-linux.txt: triple, qemu, leg.
cross_legs=() library_legs=()
while read -r triple _ leg _; do
  cross_legs+=("$triple")
  if [ "$leg" = library ]; then library_legs+=("$triple"); fi
done < <(grep -v -e '^#' -e '^[[:space:]]*$' \
  "$(dirname "$0")/../cmake/cross-linux.txt")

# man-db: `man -l` reads the build tree's manual page.
add_set native cmake ninja-build make g++ googletest libgtest-dev pkg-config \
  luit man-db
add_set docs python3 g++
add_set sanitizers clang lld libclang-rt-14-dev
add_set makefiles make g++-mingw-w64-x86-64
# The Windows legs, one per line of cmake/windows-toolchains.txt: those run
# under Wine need the windows packages besides their own.
while read -r leg _ _ runs _ own _; do
  [ "$own" != - ] || own=""
  read -ra own <<<"${own//,/ }"
  if [ "$runs" = wine ]; then
    add_set "$leg" "${own[@]}" "${windows[@]}"
  else
    add_set "$leg" "${own[@]}"
  fi
done < <(grep -v -e '^#' -e '^[[:space:]]*$' \
  "$(dirname "$0")/../cmake/windows-toolchains.txt")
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
       tools/install-prerequisites.sh --list [--missing] [--all | SET...]
       tools/install-prerequisites.sh --sets | --help

Installs the Debian packages that the native build, the program and its
native tests need (set native), and those of each named SET, or of every
set with --all. Run as root (as another user it asks sudo). It first says
what it installs and how much.

  --simulate  say what would be installed and how much, install nothing
              (as root it refreshes the package lists first)
  --list      the package names only, one a line
  --missing   with --list, only the packages that are not installed
  --sets      every set with its packages
  --help      this text

The sets are the legs of ./test.sh, and bench (bench/run.sh).
EOF
}

mode=install
missing_only=false
names=()
for argument in "$@"; do
  case $argument in
    --simulate | -s) mode=simulate ;;
    --list) mode=list ;;
    --missing) missing_only=true ;;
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
  for package in "${packages[@]}"; do
    if [ "$missing_only" = true ] &&
      [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ]; then
      continue
    fi
    echo "$package"
  done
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

# The package locales makes only the locales /etc/locale.gen names: once
# everything is installed, ja_JP.UTF-8 is added when a chosen set (windows)
# needs it, also when every package was already there.
make_japanese_locale() {
  local status=$?
  [ "$status" = 0 ] || return "$status"
  locale -a | grep -qix 'ja_JP\.utf-\?8' && return 0
  if grep -q '^# *ja_JP\.UTF-8 UTF-8' /etc/locale.gen; then
    sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  else
    echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  fi
  locale-gen >/dev/null
  echo "generated the locale ja_JP.UTF-8"
}
if [ "$mode" = install ] && [[ " ${packages[*]} " == *" locales "* ]]; then
  trap make_japanese_locale EXIT
fi

export DEBIAN_FRONTEND=noninteractive
# The figures are only as current as the package lists: refreshed first
# when root may (an install always does; --simulate when it can), else
# said to be from lists as last refreshed.
refreshed=false
if [ "$(id -u)" = 0 ]; then
  if [ "$mode" = install ]; then
    apt-get update -qq
    refreshed=true
  elif apt-get update -qq >/dev/null 2>&1; then
    refreshed=true
  fi
fi

# What apt installs for the packages, dependencies included: count and
# sizes, from a simulated install and the package records. An "Inst" line
# with the installed version in brackets is an upgrade.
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
upgraded=$(grep -c '^Inst [^ ]* \[' <<<"$simulated" || true)
new=$((${#installs[@]} - upgraded))
echo "sets: ${chosen[*]}"
echo "packages named (${#packages[@]}):"
echo "  ${packages[*]}" | fold -s -w 76 | sed 's/ *$//; 2,$s/^/  /'
stale_note() {
  [ "$refreshed" = false ] || return 0
  local lists=/var/lib/apt/lists when=unknown
  [ -d "$lists" ] && when=$(date -u -r "$lists" '+%Y-%m-%d %H:%M UTC')
  echo "(these figures come from the package lists as last refreshed, $when;"
  echo " not refreshed now: as root, --simulate refreshes them first)"
}
if [ ${#installs[@]} -eq 0 ]; then
  echo "nothing to install: every one of them is installed"
  stale_note
  exit 0
fi
apt-cache show --no-all-versions "${installs[@]}" | awk -v count=${#installs[@]} \
  -v new=$new -v upgraded="$upgraded" '
  function size(bytes) {
    return bytes >= 1e9 ? sprintf("%.1f GB", bytes / 1e9) \
                        : sprintf("%.0f MB", bytes / 1e6)
  }
  /^Size: / { download += $2 }
  /^Installed-Size: / { installed += $2 * 1024 }
  END {
    printf "to install with their dependencies: %d packages (%d new, %d " \
      "upgraded), %s to download, %s installed\n", count, new, upgraded,
      size(download), size(installed)
  }'
stale_note
[ "$mode" = install ] || exit 0

apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
echo "installed: $new new packages, $upgraded upgraded"
