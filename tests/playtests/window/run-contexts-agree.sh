#!/usr/bin/env bash
# Runs one playtest drawn two ways (of core: OpenGL 3.3 core, gles: OpenGL ES 3.0, cpu: on the CPU,
# each in an offscreen window; headless: without a window), each in a fresh data and working folder,
# and compares every capture its "# expect-png:" lines name: no channel may differ by more than
# LEVELS, but in the SHARE of pixels given (none when it is left out).
set -u
game=$1
compare=$2
play=$3
levels=$4
first=$5
second=$6
share=${7:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_VIDEODRIVER=offscreen
for context in "$first" "$second"; do
  mkdir -p "$work/$context"
  case "$context" in
    core) flag=(--renderer opengl) ;;
    gles) flag=(--gles) ;;
    cpu) flag=(--renderer cpu) ;;
    headless) flag=(--headless) ;;
  esac
  (cd "$work/$context" && LC_ALL=C "$game" "${flag[@]}" --data-dir "$work/$context/data" --script "$play") \
    >"$work/$context/out" 2>&1
  status=$?
  grep -v '^ALSA lib\|^AL lib' "$work/$context/out"
  if [ "$status" -ne 0 ]; then
    echo "the $context run ended with exit status $status"
    exit 1
  fi
done
for context in "$first" "$second"; do
  case "$context" in
    core) grep "window: offscreen video, " "$work/core/out" | grep -v "drawn on the CPU" | grep -q "Core Profile" ||
            { echo "no OpenGL core context"; exit 1; } ;;
    gles) grep -q "window: offscreen video, .*OpenGL ES 3" "$work/gles/out" || { echo "--gles gave no OpenGL ES 3 context"; exit 1; } ;;
    cpu) grep -q "window: offscreen video, drawn on the CPU" "$work/cpu/out" || { echo "the frame was not drawn on the CPU"; exit 1; } ;;
    headless) ! grep -q "window: " "$work/headless/out" || { echo "the headless run opened a window"; exit 1; } ;;
  esac
done
failed=0
while read -r file _; do
  "$compare" "$work/$first/$file" "$work/$second/$file" "$levels" "$share" || failed=1
done < <(sed -n 's/^# expect-png: //p' "$play")
exit $failed
