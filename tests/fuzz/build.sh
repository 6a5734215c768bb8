#!/usr/bin/env bash
# Builds the file-format fuzzers with clang's libFuzzer (kept out of the normal build,
# which uses g++) and, given a number of seconds, runs each that long:
#   tests/fuzz/build.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${BRANNOCH_FUZZ_DIR:-$root/build/fuzz}
mkdir -p "$out"
sources="$root/shared/record_file.cpp $root/shared/images.cpp $root/platform/dos_path.cpp"
for harness in record_reader image_loader; do
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$root/tests/fuzz/${harness}_fuzz.cpp" $sources -o "$out/${harness}_fuzz"
done
if [ -n "${1:-}" ]; then
  for harness in record_reader image_loader; do
    mkdir -p "$out/${harness}_corpus"
    (cd "$out" && "./${harness}_fuzz" -max_total_time="$1" -print_final_stats=1 "${harness}_corpus")
  done
fi
