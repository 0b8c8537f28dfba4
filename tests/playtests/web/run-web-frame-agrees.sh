#!/usr/bin/env bash
# The page draws a known frame as the desktop does through OpenGL ES 3.0: runs PLAY in the page
# (run-web-playtest.sh) and in the desktop's offscreen window with --gles, and compares every capture
# its "# expect-png:" lines name: no channel may differ by more than LEVELS, but in the SHARE of
# pixels given (none when it is left out).
set -u
game=$1
compare=$2
page=$3
playtests=$4
play=$5
levels=$6
share=${7:-0}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/web" "$work/gles"
"$here/run-web-playtest.sh" "$page" "$playtests" --out "$work/web" "$play"
status=$?
[ "$status" -eq 0 ] || exit "$status"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work/gles" && SDL_VIDEODRIVER=offscreen LC_ALL=C "$game" --gles --data-dir "$work/gles/data" --script "$play") \
  >"$work/gles/out" 2>&1
status=$?
grep -v '^ALSA lib\|^AL lib' "$work/gles/out"
if [ "$status" -ne 0 ]; then
  echo "the desktop's OpenGL ES run ended with exit status $status"
  exit 1
fi
failed=0
while read -r file _; do
  "$compare" "$work/gles/$file" "$work/web/$file" "$levels" "$share" || failed=1
done < <(sed -n 's/^# expect-png: //p' "$play")
exit $failed
