#!/usr/bin/env bash
# SDL, FluidSynth and libpng headers belong to the platform's backends and the tools.
set -u
root=${1:-.}
cd "$root" || exit 2
hits=$(grep -rnE '#\s*include\s*[<"](SDL|SDL2/|fluidsynth|png\.h|libpng)' \
         --include='*.cpp' --include='*.h' --include='*.hpp' \
         platform shared engine intro editor tests bench 2>/dev/null \
       | grep -vE '^platform/(sdl|fluid|png)/' \
)
if [ -n "$hits" ]; then
  echo "library headers outside the platform backends and tools:"
  echo "$hits"
  exit 1
fi
echo "library headers stay in the backends"
