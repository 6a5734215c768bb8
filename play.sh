#!/usr/bin/env bash
# Installs what is missing, builds the programs and the demo game, and starts the
# title screen in a window.
#   ./play.sh [arguments for QVintro]
#   ./play.sh --web [port]   builds the web site and serves it on 127.0.0.1 (default port 8070)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  scripts/build-web.sh
  exec node web/serve.mjs build/web/site "${2:-8070}"
fi
scripts/install-deps.sh
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/play -j"$(nproc)" --target game
cd build/play/game
exec ./QVintro "$@"
