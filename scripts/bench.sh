#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all (or those whose name holds $1),
# each with interleaved repetitions, then prints one table of the figures they report.
#   BENCH_REPETITIONS   repetitions of every benchmark (default 5)
#   PACED_RUNS          runs of each case of paced play (bench/paced_cpu.sh; default 3)
# A benchmark program adds rows by printing lines "figure<TAB>name<TAB>measured<TAB>
# baseline<TAB>ratio<TAB>goal" (bench/figures.h does it); the table takes them as they come.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j"$(nproc)"

repetitions=${BENCH_REPETITIONS:-5}
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for b in build/bench/bench/*_bench; do
  case "$b" in *"${1:-}"*) ;; *) continue ;; esac
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true |
    tee -a "$output" | { grep -v $'^figure\t' || true; }
done
# The whole programs, paced in a real window: their share of a core.
case paced_cpu in *"${1:-}"*)
  echo "== paced_cpu"
  PACED_RUNS=${PACED_RUNS:-3} bench/paced_cpu.sh build/bench/game | tee -a "$output" | { grep -v $'^figure\t' || true; } ;;
esac

echo
echo "Figures: medians of $repetitions interleaved repetitions, their range in brackets"
awk -F'\t' '
  BEGIN { n = 1; cell[1,1] = "figure"; cell[1,2] = "measured"; cell[1,3] = "baseline"; cell[1,4] = "ratio"; cell[1,5] = "goal" }
  $1 == "figure" { ++n; for (i = 2; i <= 6; ++i) cell[n, i - 1] = $i }
  END {
    for (r = 1; r <= n; ++r) for (c = 1; c <= 5; ++c) if (length(cell[r, c]) > w[c]) w[c] = length(cell[r, c])
    for (r = 1; r <= n; ++r) {
      line = ""
      for (c = 1; c <= 5; ++c) line = line sprintf("%-" w[c] "s", cell[r, c]) (c < 5 ? " | " : "")
      print line
      if (r == 1) { rule = ""; for (c = 1; c <= 5; ++c) rule = rule sprintf("%" w[c] "s", "") (c < 5 ? "-+-" : ""); gsub(/ /, "-", rule); print rule }
    }
  }' "$output"
