#!/usr/bin/env bash
# Makes the Debian package of the build (cpack), unpacks it into a temporary root as an ordinary
# user can (dpkg-deb -x: no package database, no root), and plays the installed game from there:
# the default tour headless, and a few frames of the town in an offscreen window through the
# packaged window module, in an OpenGL ES 3.0 context (asked for through the environment, as the
# window playtests ask with --gles). The package's dependencies must be Debian's
# own libraries, as dpkg-shlibdeps finds them.
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/pkg/*.deb)
test "${#debs[@]}" -eq 1
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for lib in libc6 libstdc++6 libsdl2-2.0-0 libepoxy0 libopenal1 libsqlite3-0 fonts-dejavu-core; do
  grep -qxF "$lib" <<<"$names" || { echo "the package does not depend on $lib"; exit 1; }
done
test "$(dpkg-deb -f "$deb" Package)" = kestrune2
root="$work/root"
dpkg-deb -x "$deb" "$root"
"$here/run-installed-layout.sh" "$root/usr"
game="$root/usr/bin/kestrune2"
test -f "$root/usr/share/kestrune2/scenes/City.json"

# Played from a folder of its own, so that nothing is found beside the working folder.
cd "$work"
out=$(LC_ALL=C "$game" --headless 2>&1)
grep -qF "pref ind1 = 1" <<<"$out" || { echo "$out"; echo "the tour did not reach its end"; exit 1; }
status=0
out=$(SDL_VIDEODRIVER=offscreen KESTRUNE2_GLES=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  LC_ALL=C "$game" --data-dir "$work/data" --scene City --bench-frames 10 2>&1) || status=$?
grep -v '^ALSA lib\|^AL lib' <<<"$out" || true
test "$status" -eq 0
grep -q "window: offscreen video, .*OpenGL ES 3" <<<"$out"
