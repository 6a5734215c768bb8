#!/usr/bin/env bash
# The web face's benchmark, by hand: builds the site and a native engine, then measures (see
# web_bench.cjs). Not part of the test command: figures depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j"$(nproc)" --target engine build_game check_level render_music
scripts/build-web.sh --host-build build/bench
npm_dir=build/web/npm
if [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
  mkdir -p "$npm_dir" && cp tests/web/package.json tests/web/package-lock.json "$npm_dir/"
  (cd "$npm_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
NODE_PATH=$PWD/$npm_dir/node_modules BRANNOCH_SITE=$PWD/build/web/site BRANNOCH_ENGINE=$PWD/build/bench/engine/engine \
  node bench/web/web_bench.cjs
