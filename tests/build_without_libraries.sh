#!/usr/bin/env bash
# Configures, builds and tests the project with each backend library switched off, so the
# null backends stand in for SDL, FluidSynth and libpng: the programs must build without
# them, link none of them, and pass the headless suite.
#   build_without_libraries.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
jobs=$(nproc)
mkdir -p "$build"
log=$build/../without-libraries.log

cmake -S "$source" -B "$build" -DBRANNOCH_SDL=OFF -DBRANNOCH_FLUIDSYNTH=OFF -DBRANNOCH_PNG=OFF \
      -DBRANNOCH_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 >"$log" 2>&1 \
  || { cat "$log"; exit 1; }
for said in "no SDL2" "no FluidSynth" "no libpng for the programs"; do
  grep -q "Brannoch: $said" "$log" || { echo "configure did not say \"$said\""; cat "$log"; exit 1; }
done
cmake --build "$build" -j"$jobs" >>"$log" 2>&1 || { tail -50 "$log"; exit 1; }

for program in engine/engine intro/QVintro editor/room tests/platform_tests; do
  linked=$(ldd "$build/$program" | grep -E 'libSDL2|libfluidsynth|libpng' || true)
  if [ -n "$linked" ]; then
    echo "$program links a library it was built without:"
    echo "$linked"
    exit 1
  fi
done

ctest --test-dir "$build" -j"$jobs" -LE long --output-on-failure
