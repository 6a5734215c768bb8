#!/usr/bin/env bash
# Installs what is missing, builds the programs and the demo game, and starts the
# title screen in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/play -j"$(nproc)" --target game
cd build/play/game
exec ./QVintro "$@"
