#!/usr/bin/env bash
# Start to first frame, headless: runs the game RUNS times (default 50) on cores 0 and 1, each run
# loading the first scene, running one frame and exiting, and prints the whole runs' wall time
# (min, median, max, in ms) and what the dynamic loader took of the last one.
#   bench/startup.sh [GAME] [RUNS]     GAME defaults to build/default/app/kestrune2
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build/default/app/kestrune2}
runs=${2:-50}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { LC_ALL=C taskset -c 0,1 "$game" --headless --data-dir "$data" --script "$here/first-frame.play" >/dev/null; }
run  # warm-up: the files in the page cache, the data folder made
times=()
for ((i = 0; i < runs; ++i)); do
  start=$(date +%s%N)
  run
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
echo "start to first frame, headless, $runs runs: min $(ms "${sorted[0]}") ms, median $(ms "${sorted[$((runs / 2))]}") ms, max $(ms "${sorted[$((runs - 1))]}") ms"
LD_DEBUG=statistics LC_ALL=C "$game" --headless --data-dir "$data" --script "$here/first-frame.play" 2>&1 >/dev/null |
  sed -n 's/^ *[0-9]*:\s*\(total startup time in dynamic loader\)/dynamic loader:\1/p' | head -n 1 | sed 's/dynamic loader://'
echo "libraries loaded: $(LD_TRACE_LOADED_OBJECTS=1 "$game" | grep -c '=>')"
