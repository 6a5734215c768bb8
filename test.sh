#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test, then
# does the same in a build with the address and undefined-behaviour sanitizers.
#   ./test.sh          the suite (what CI runs)
#   ./test.sh --long   the suite, then the slow checks: tests labelled "long" in both
#                      builds (soaks and the like) and the fuzzers' longer runs
set -euo pipefail
cd "$(dirname "$0")"
long=0
case "${1:-}" in
  --long) long=1 ;;
  "") ;;
  *) echo "usage: $0 [--long]" >&2; exit 2 ;;
esac
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/test -DBRANNOCH_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs" -LE long

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/sanitize -DBRANNOCH_WERROR=ON -DBRANNOCH_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -LE long

if [ "$long" = 1 ]; then
  ctest --test-dir build/test --output-on-failure -j"$jobs" -L long --no-tests=ignore
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -L long --no-tests=ignore
  tests/fuzz/build.sh "${BRANNOCH_FUZZ_SECONDS:-300}"
fi
