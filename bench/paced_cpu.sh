#!/usr/bin/env bash
# The share of one core that paced play costs: the title screen (QVintro) and the game
# (data.dat) in a real window, left alone, each measured by the process's own CPU time
# (every thread of it, from /proc/<pid>/stat) over a span after its first seconds, which
# load and settle. Under a real X server (Xvfb) the server's own CPU time counts too.
# Sound goes to SDL's dummy audio driver, which pulls the mix at the real rate, so the
# music is in the figures.
#   bench/paced_cpu.sh [game folder]   the demo game, built by the "game" target
#                                      (default build/bench/game, as scripts/bench.sh makes it)
#   PACED_RUNS     runs of each case (default 3)
#   PACED_SETTLE   seconds left out at the start (default 3)
#   PACED_SECONDS  seconds measured (default 10)
#   PACED_CASES    which cases, by words in their names (default all: "dummy xvfb")
# Prints one line per run, with each thread's share and wake-ups a second beside it (the
# X server's too): where a paced second goes. Then the figure lines of scripts/bench.sh's table.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/bench/game}")
runs=${PACED_RUNS:-3}
settle=${PACED_SETTLE:-3}
seconds=${PACED_SECONDS:-10}
cases=${PACED_CASES:-dummy xvfb}
[ -x "$game/QVintro" ] && [ -x "$game/data.dat" ] || { echo "no demo game in $game (build the game target)" >&2; exit 2; }
tick=$(getconf CLK_TCK)

# User and system time of a process and all its threads, in clock ticks. The name in
# brackets may hold spaces, so the fields are counted after it.
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
now() { date +%s%N; }
peakKb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# Each live thread of a process: "id name nanoseconds-run voluntary-switches", the time
# from the scheduler's own count (finer than clock ticks).
threadLines() {
  local t
  for t in /proc/"$1"/task/*; do
    [ -r "$t/schedstat" ] || continue
    printf '%s %s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm")" "$(cut -d' ' -f1 "$t/schedstat")" \
      "$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$t/status")"
  done 2>/dev/null | LC_ALL=C sort
}
# Threads seen at both ends of the span, by name: share of a core and wake-ups a second.
threadShares() {
  LC_ALL=C join <(echo "$1") <(echo "$2") | awk -v w="$3" '
    { s = w / 1e9; cpu[$2] += ($6 - $3) / w * 100; wake[$2] += ($7 - $4) / s }
    END { for (n in cpu) printf "  %s %.2f %% %.0f wake-ups/s;", n, cpu[n], wake[n] }'
}

server=""
stopServer() { [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; server=""; }
trap stopServer EXIT

# A private X server on a free display; sets $server and $display.
startServer() {
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && { display=":$n"; return 0; }
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    stopServer
  done
  echo "no X server could be started" >&2
  return 1
}

declare -A results
# measure NAME PROGRAM [VAR=VALUE...]: one run; appends "process server peak" to the case.
measure() {
  local name=$1 program=$2
  shift 2
  (cd "$game" && exec env SDL_AUDIODRIVER=dummy BRANNOCH_VIDEO=sdl "$@" "./$program" >/dev/null 2>&1) &
  local pid=$!
  sleep "$settle"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: $program ended before it was measured" >&2
    return 1
  fi
  local t0 p0 x0=0 t1 p1 x1=0 threads0 threads1 server0="" server1=""
  threads0=$(threadLines "$pid"); [ -n "$server" ] && server0=$(threadLines "$server")
  t0=$(now); p0=$(ticks "$pid"); [ -n "$server" ] && x0=$(ticks "$server")
  sleep "$seconds"
  t1=$(now); p1=$(ticks "$pid"); [ -n "$server" ] && x1=$(ticks "$server")
  threads1=$(threadLines "$pid"); [ -n "$server" ] && server1=$(threadLines "$server")
  local peak
  peak=$(peakKb "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  local line
  line=$(awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v w=$((t1 - t0)) -v hz="$tick" -v kb="$peak" \
    'BEGIN { s = w / 1e9; printf "%.2f %.2f %.0f", p / hz / s * 100, x / hz / s * 100, kb / 1024 }')
  results[$name]+="$line;"
  read -r process xserver mb <<<"$line"
  local shares
  shares=$(threadShares "$threads0" "$threads1" $((t1 - t0)))
  if [ -n "$server" ]; then
    echo "$name: process $process %, X server $xserver % of a core; peak memory $mb MB"
    shares+=$(threadShares "$server0" "$server1" $((t1 - t0)) | sed 's/  /  X server /g')
  else
    echo "$name: $process % of a core; peak memory $mb MB"
  fi
  echo "  threads:${shares%;}"
}

names=()
for run in $(seq "$runs"); do
  # Interleaved, so every case meets the machine's moods alike.
  for program in QVintro data.dat; do
    what=$([ "$program" = QVintro ] && echo "title screen" || echo "game")
    case " $cases " in *" dummy "*)
      name="paced $what, dummy driver"
      [ "$run" = 1 ] && names+=("$name")
      measure "$name" "$program" SDL_VIDEODRIVER=dummy ;;
    esac
    case " $cases " in *" xvfb "*)
      name="paced $what under Xvfb, X server included"
      [ "$run" = 1 ] && names+=("$name")
      startServer
      measure "$name" "$program" SDL_VIDEODRIVER=x11 DISPLAY="$display"
      stopServer ;;
    esac
  done
done

# median (low - high) of the numbers on standard input
spread() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f %% (%.2f - %.2f)", m, v[1], v[NR] }'; }

for name in "${names[@]}"; do
  IFS=';' read -ra lines <<<"${results[$name]}"
  case "$name" in
    *Xvfb*) goal="<= 3 %"; measured=$(for l in "${lines[@]}"; do echo "$l" | awk '{ print $1 + $2 }'; done | spread)
            process=$(for l in "${lines[@]}"; do echo "$l" | awk '{ print $1 }'; done | spread)
            xserver=$(for l in "${lines[@]}"; do echo "$l" | awk '{ print $2 }'; done | spread)
            measured="$measured: process $process, X server $xserver" ;;
    *) goal="<= 2 %"; measured=$(for l in "${lines[@]}"; do echo "$l" | awk '{ print $1 }'; done | spread) ;;
  esac
  peak=$(for l in "${lines[@]}"; do echo "$l" | awk '{ print $3 }'; done | sort -g | tail -1)
  printf 'figure\t%s\t%s of a core, peak memory %s MB\t-\t-\t%s\n' "$name" "$measured" "$peak" "$goal"
done
