#!/usr/bin/env bash
# Installs what the build, the programs and the tests need, from Debian's packages.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev
  libfluidsynth-dev fluid-soundfont-gm timgm6mb-soundfont
  libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
  # The web face: its compiler, the music renderer's encoder, and the browser its tests drive.
  emscripten binaryen libvorbis-dev
  chromium
)
# Node.js runs Emscripten and the browser tests. A machine that already has node and npm
# (from any source) keeps them; Debian's own packages would clash with another vendor's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
