#!/usr/bin/env bash
# Runs one playtest in an offscreen window, in a fresh data folder and working folder (where its
# screenshots land), then checks its exit status and the captures its "# expect-png:" lines name
# (with any pixel facts after the size, see png_check.cpp). A "# args:" line gives the game more
# options (the shadows, the 3D scale); arguments after the script go to the game too, and with
# --gles the window must be an OpenGL ES one.
set -u
game=$1
check=$2
play=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# In sanitizer builds leak detection is off for window runs, for Mesa's sake alone: its drivers
# keep allocations that LeakSanitizer reports once they unload, or faults on while it stops their
# threads. The headless playtests keep it on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_VIDEODRIVER=offscreen
want=$(sed -n 's/^# expect-exit: *\([0-9]\+\).*/\1/p' "$play" | head -n 1)
want=${want:-0}
read -r -a args < <(sed -n 's/^# args: *//p' "$play" | head -n 1)
(cd "$work" && LC_ALL=C "$game" "$@" --data-dir "$work/data" "${args[@]}" --script "$play") >"$work/out" 2>&1
status=$?
grep -v '^ALSA lib\|^AL lib' "$work/out"
if [ "$status" -ne "$want" ]; then
  echo "playtest ended with exit status $status, expected $want"
  exit 1
fi
for arg in "$@"; do
  if [ "$arg" = --gles ] && ! grep -q "window: offscreen video, .*OpenGL ES 3" "$work/out"; then
    echo "--gles gave no OpenGL ES 3 context"
    exit 1
  fi
done
while read -r file width height facts; do
  # shellcheck disable=SC2086 # the facts are words
  "$check" "$work/$file" "$width" "$height" $facts || exit 1
done < <(sed -n 's/^# expect-png: //p' "$play")
exit 0
