#!/usr/bin/env bash
# Builds the web site into build/web/site/: index.html and its scripts, the three programs
# and the level checker as WebAssembly, the demo game as the seed of the player's game
# folder (seed/), and its songs rendered to Ogg Vorbis (music/). Installs what it needs.
#   scripts/build-web.sh [--host-build DIR]
# DIR: a native build of this source tree whose build_game, check_level and render_music
# it uses (the test builds pass theirs); otherwise build/web/host is built for them.
set -euo pipefail
cd "$(dirname "$0")/.."
host=""
while [ $# -gt 0 ]; do
  case "$1" in
    --host-build) host=$2; shift 2 ;;
    *) echo "usage: $0 [--host-build DIR]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
jobs=$(nproc)
# Emscripten's optimiser needs acorn, which Debian keeps among its own Node modules.
export NODE_PATH=/usr/share/nodejs

if [ -z "$host" ]; then
  host=build/web/host
  cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$host" -j"$jobs" --target build_game check_level render_music
fi
for tool in tools/build_game tools/check_level tools/web/render_music; do
  [ -x "$host/$tool" ] || { echo "$host/$tool is missing: build the host tools first" >&2; exit 1; }
done

toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
cmake -S web -B build/web/cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web/cmake -j"$jobs"

next=build/web/site.next
rm -rf "$next"
mkdir -p "$next/seed" "$next/music"
"$host/tools/build_game" content "$next/seed" >/dev/null
"$host/tools/check_level" "$next/seed" >/dev/null
# The program files of the game folder name the page's modules.
printf 'BRANNOCH WEB PROGRAM QVintro\n' >"$next/seed/QVintro"
printf 'BRANNOCH WEB PROGRAM engine\n' >"$next/seed/data.dat"
printf 'BRANNOCH WEB PROGRAM room\n' >"$next/seed/room"
printf 'BRANNOCH WEB PROGRAM readme\n' >"$next/seed/readme"
printf 'BRANNOCH WEB PROGRAM config\n' >"$next/seed/config"
# Its list of files, and of empty folders with a slash after them (the game writes into "temp\").
(cd "$next/seed" && { find . -type f; find . -mindepth 1 -type d -empty -printf '%p/\n'; } | sed 's|^\./||' |
  LC_ALL=C sort >../files.txt && mv ../files.txt files.txt)

# Rendered once per song and kept: a song's file is named by its content.
mkdir -p build/web/music
"$host/tools/web/render_music" "$next/seed" build/web/music | while read -r _ song; do
  cp "build/web/music/$song" "$next/music/"
done

cp web/page/* "$next/"
for module in QVintro engine room readme config check_level; do
  cp "build/web/cmake/$module.js" "build/web/cmake/$module.wasm" "$next/"
done
rm -rf build/web/site
mv "$next" build/web/site
echo "web site built in build/web/site"
