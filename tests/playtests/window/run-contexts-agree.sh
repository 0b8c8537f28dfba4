#!/usr/bin/env bash
# Runs one playtest in an offscreen window through OpenGL 3.3 core and again through OpenGL ES 3.0,
# each in a fresh data and working folder, and compares every capture its "# expect-png:" lines
# name: no channel may differ by more than LEVELS.
set -u
game=$1
compare=$2
play=$3
levels=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_VIDEODRIVER=offscreen
for context in core gles; do
  mkdir -p "$work/$context"
  flag=()
  [ "$context" = gles ] && flag=(--gles)
  (cd "$work/$context" && LC_ALL=C "$game" "${flag[@]}" --data-dir "$work/$context/data" --script "$play") \
    >"$work/$context/out" 2>&1
  status=$?
  grep -v '^ALSA lib\|^AL lib' "$work/$context/out"
  if [ "$status" -ne 0 ]; then
    echo "the $context run ended with exit status $status"
    exit 1
  fi
done
grep -q "window: offscreen video, .*OpenGL ES 3" "$work/gles/out" || { echo "--gles gave no OpenGL ES 3 context"; exit 1; }
grep -q "window: offscreen video, .*Core Profile" "$work/core/out" || { echo "no OpenGL core context"; exit 1; }
failed=0
while read -r file _; do
  "$compare" "$work/core/$file" "$work/gles/$file" "$levels" || failed=1
done < <(sed -n 's/^# expect-png: //p' "$play")
exit $failed
