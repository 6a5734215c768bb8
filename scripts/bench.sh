#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all (or those matching $1).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j"$(nproc)"
for b in build/bench/bench/*_bench; do
  case "$b" in *"${1:-}"*) echo "== $(basename "$b")"; "$b" ;; esac
done
