#!/usr/bin/env bash
# The town's frame rate in an offscreen window drawn on the CPU on 1, 2 and 4 cores, and through
# OpenGL (Mesa's llvmpipe) on 2, each run ROUNDS times in turn (1 2 4 OpenGL, 1 2 4 OpenGL, ...), so
# that the machine's load falls on all alike; prints each one's median and spread of frames per
# second and of the processor time a frame took on all threads. FIRST is the first core of those
# pinned to (cores FIRST to FIRST+3): on a shared machine, pick cores others do not pin to.
#   bench/frame-rate-by-cores.sh [GAME] [ROUNDS] [FIRST] [FRAMES]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build/default/app/kestrune2}
rounds=${2:-5}
first=${3:-0}
frames=${4:-600}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
declare -A fps cpu
ways=(cpu1 cpu2 cpu4 opengl2)
for ((r = 0; r < rounds; ++r)); do
  for way in "${ways[@]}"; do
    n=${way: -1}
    renderer=${way%?}
    out=$(SDL_VIDEODRIVER=offscreen LC_ALL=C taskset -c "$first-$((first + n - 1))" "$game" --data-dir "$data" \
      --renderer "$renderer" --scene City --bench-frames "$frames" 2>&1)
    fps[$way]+="$(sed -n 's/^bench: \([0-9.]*\) fps.*/\1/p' <<<"$out") "
    cpu[$way]+="$(sed -n 's/^bench: processor \([0-9.]*\) ms.*/\1/p' <<<"$out") "
  done
done
stats() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{v[NR] = $1} END {printf "median %s (%s to %s)", v[int((NR + 1) / 2)], v[1], v[NR]}'; }
for way in "${ways[@]}"; do
  echo "${way%?} on ${way: -1} core(s): fps $(stats "${fps[$way]}"); processor ms a frame $(stats "${cpu[$way]}")"
done
