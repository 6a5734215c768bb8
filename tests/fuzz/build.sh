#!/usr/bin/env bash
# Builds the file-format fuzzers with clang's libFuzzer and the address and
# undefined-behaviour sanitizers (kept out of the normal build, which uses g++) and,
# given a number of seconds, runs each that long from its seeds:
#   tests/fuzz/build.sh [seconds [target...]]
# BRANNOCH_FUZZ_DIR   where the fuzzers, their corpora and findings go (build/fuzz)
# BRANNOCH_FUZZ_JOBS  how many compile at once and how many targets run at once
#                     (half the cores)
# BRANNOCH_GAME_DIR   the built demo game whose files seed the corpora (build/test/game)
# BRANNOCH_FUZZ_RUNS  also end a target after this many executions
# Each run: inputs up to 64 KB, each must end within a second and 2 GB; a finding is
# kept as <dir>/findings/<target>/crash-* (or timeout-*, oom-*) and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${BRANNOCH_FUZZ_DIR:-$root/build/fuzz}
jobs=${BRANNOCH_FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}
game=${BRANNOCH_GAME_DIR:-$root/build/test/game}
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$root" -I"$root/tests/fuzz")
mkdir -p "$out/obj"

# The libraries as the headless build has them: every backend library's null stand-in.
libraries=$(cd "$root" && ls shared/*.cpp platform/*.cpp platform/audio/*.cpp platform/headless/*.cpp \
  platform/null/*.cpp engine/*.cpp intro/*.cpp editor/*.cpp | grep -v '/main\.cpp$')
# A changed header rebuilds everything; otherwise only the sources changed since.
stamp=$out/obj/.built
if [ -e "$stamp" ] && [ -n "$(cd "$root" && find shared platform engine intro editor tests/fuzz -name '*.h' -newer "$stamp" -print -quit)" ]; then
  rm -f "$out"/obj/*.o
fi
touch "$stamp.new"
printf '%s\n' $libraries tests/fuzz/fuzz_support.cpp | xargs -P "$jobs" -I{} sh -c '
  object="$0/obj/$(echo "{}" | tr / _).o"
  if [ ! -e "$object" ] || [ "$1/{}" -nt "$object" ]; then
    clang++ '"${flags[*]}"' -fsanitize=fuzzer-no-link -c "$1/{}" -o "$object"
  fi' "$out" "$root"
mv "$stamp.new" "$stamp"
objects=$(printf '%s\n' $libraries tests/fuzz/fuzz_support.cpp | tr / _ | sed "s|^|$out/obj/|; s|$|.o|")

targets=$(cd "$root/tests/fuzz" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
printf '%s\n' $targets | xargs -P "$jobs" -I{} sh -c '
  clang++ '"${flags[*]}"' -fsanitize=fuzzer "$1/tests/fuzz/{}_fuzz.cpp" '"$(echo $objects)"' -lpthread -o "$0/{}_fuzz"' \
  "$out" "$root"
echo "fuzzers built in $out: $(echo $targets)"

[ -n "${1:-}" ] || exit 0
seconds=$1
shift
[ $# -gt 0 ] && targets="$*"

# A target's corpus starts from its own seeds and the demo game's files it reads.
seed() {
  local target=$1 corpus=$out/corpus/$1
  mkdir -p "$corpus" "$out/findings/$target"
  cp -n "$root/tests/fuzz/seeds/$target"/* "$corpus"/ 2>/dev/null || true
  local patterns
  patterns=$(awk -v t="$target" '$1 == t { $1 = ""; print }' "$root/tests/fuzz/game_seeds.txt")
  if [ -d "$game" ]; then
    for pattern in $patterns; do
      for file in "$game"/$pattern; do
        [ -f "$file" ] && cp "$file" "$corpus/game-$(echo "${file#$game/}" | tr / _)"
      done
    done
  fi
}

run() {
  local target=$1
  seed "$target"
  (cd "$out/findings/$target" &&
     "$out/${target}_fuzz" -max_total_time="$seconds" ${BRANNOCH_FUZZ_RUNS:+-runs=$BRANNOCH_FUZZ_RUNS} -max_len=65536 -timeout=1 -rss_limit_mb=2048 \
       -print_final_stats=1 "$out/corpus/$target" >"$out/${target}.log" 2>&1)
  local status=$?
  echo "$target: $(grep -m1 '^stat::number_of_executed_units' "$out/${target}.log" | awk '{print $2}') executions," \
       "status $status"
  return $status
}
export -f run seed
export out seconds root game BRANNOCH_FUZZ_RUNS
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run {}'
