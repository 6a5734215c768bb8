#!/usr/bin/env bash
# The web build's browser tests: builds the site (with the host tools of a native build),
# installs the test driver from the npm registry, and runs the tests in the system's
# Chromium.
#   tests/web/run.sh SOURCE_DIR NATIVE_BUILD_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
cd "$source"
scripts/build-web.sh --host-build "$native" >"$native/web-build.log" 2>&1 || { tail -40 "$native/web-build.log"; exit 1; }

# The driver only: it is pointed at the system's browser and downloads none.
npm_dir=build/web/npm
mkdir -p "$npm_dir"
if ! cmp -s tests/web/package-lock.json "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$npm_dir/"
  (cd "$npm_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

export NODE_PATH=$source/$npm_dir/node_modules
export BRANNOCH_SITE=$source/build/web/site
export BRANNOCH_QVINTRO=$native/intro/QVintro
exec node --test tests/web/browser_test.cjs
