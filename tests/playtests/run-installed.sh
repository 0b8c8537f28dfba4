#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the source tree's assets out of reach, and runs
# a playtest with the installed game: headless, in an offscreen window through the installed window
# module, and headless once more with that module gone; then a headless capture through the installed
# drawing module, and without it.
set -eu
build=$1
play=$2
prefix=$(mktemp -d)
data=$(mktemp -d)
shots=$(mktemp -d)
trap 'rm -rf "$prefix" "$data" "$shots"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kestrune2"
test -f "$prefix/share/kestrune2/scenes/City.json"
"$(dirname "$0")/run-installed-layout.sh" "$prefix"
LC_ALL=C "$prefix/bin/kestrune2" --headless --data-dir "$data" --script "$play" --assets "$prefix/share/kestrune2"
# And without --assets: found beside bin/.
LC_ALL=C "$prefix/bin/kestrune2" --headless --data-dir "$data" --script "$play"

# The window's libraries are the module's alone: the executable needs none of them.
module=$(find "$prefix" -name kestrune2-window.so)
test -n "$module"
if readelf -d "$prefix/bin/kestrune2" | grep -E 'NEEDED.*(SDL|GL|EGL|epoxy|openal|imgui)'; then
  echo "the executable links a library of the window"
  exit 1
fi
# In a window, through the installed module (leak detection off for Mesa's sake, as for every
# window run).
status=0
out=$(SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" LC_ALL=C \
  "$prefix/bin/kestrune2" --data-dir "$data" --script "$play" 2>&1) || status=$?
grep -v '^ALSA lib\|^AL lib' <<<"$out" || true
test "$status" -eq 0
grep -qF "window: offscreen video" <<<"$out"

# Without the module a headless run is as before, and a window is a clear error.
rm "$module"
LC_ALL=C "$prefix/bin/kestrune2" --headless --data-dir "$data" --script "$play"
status=0
out=$(SDL_VIDEODRIVER=offscreen LC_ALL=C "$prefix/bin/kestrune2" --data-dir "$data" --script "$play" 2>&1) || status=$?
echo "$out"
test "$status" -eq 2
grep -qF "kestrune2: the window module could not be loaded: $module: cannot open shared object file" <<<"$out"

# A headless capture is drawn through the installed drawing module. Without it a run that captures
# nothing is as before, and a capture is a clear error.
printf 'frames 1\nscreenshot shot.png\n' >"$shots/capture.play"
(cd "$shots" && LC_ALL=C "$prefix/bin/kestrune2" --headless --data-dir "$data" --script capture.play)
file "$shots/shot.png" | grep -qF "PNG image data, 1280 x 720" || { file "$shots/shot.png"; exit 1; }
draw=$(find "$prefix" -name kestrune2-draw.so)
test -n "$draw"
rm "$draw" "$shots/shot.png"
LC_ALL=C "$prefix/bin/kestrune2" --headless --data-dir "$data" --script "$play"
status=0
out=$(cd "$shots" && LC_ALL=C "$prefix/bin/kestrune2" --headless --data-dir "$data" --script capture.play 2>&1) ||
  status=$?
echo "$out"
test "$status" -eq 2
grep -qF "screenshot: frames without a window cannot be drawn: the drawing module could not be loaded: $draw: cannot open shared object file" <<<"$out"
test ! -e "$shots/shot.png"
