#!/usr/bin/env bash
# Builds the page's libraries with Emscripten from Debian's source packages: SDL2, Bullet (collision,
# dynamics, linear maths), SQLite (its amalgamation, made natively from the source) and Dear ImGui,
# with the header-only libraries (fmt, GLM, nlohmann-json, CLI11, stb) copied beside them. Emscripten's
# own cache is frozen, so its downloadable ports cannot serve.
#
# They go once into a folder outside the source tree, keyed by the source packages' versions,
# Emscripten's version and this script, and later runs reuse it:
#   ${KS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune2/web-deps}/<key>
# The folder's path is the last line printed. Needs the packages of `scripts/web.sh deps`.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sources=(libsdl2 bullet sqlite3 imgui)
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs a deb-src entry; one for the suites of the binary entries is added when none is
# there (the same mirrors, read from the system's own list).
have_deb_src() {
  grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! have_deb_src; then
  list=/etc/apt/sources.list.d/debian.sources
  [ -f "$list" ] || { echo "web-deps: no deb-src entry and no $list to make one from" >&2; exit 1; }
  echo "web-deps: adding deb-src entries beside $list" >&2
  sed 's/^Types: deb$/Types: deb-src/' "$list" | $sudo tee /etc/apt/sources.list.d/kestrune2-deb-src.sources >/dev/null
  $sudo apt-get update -qq
fi

version_of() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}
versions=""
for s in "${sources[@]}"; do
  v=$(version_of "$s")
  [ -n "$v" ] || { echo "web-deps: apt has no source package $s (run apt-get update)" >&2; exit 1; }
  versions+="$s=$v "
done
emver=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
key=$(printf '%s emscripten=%s %s' "$versions" "$emver" "$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)" |
  sha256sum | cut -c1-16)
cache=${KS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune2/web-deps}
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building ${versions}with Emscripten $emver into $prefix" >&2
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune2-web-deps-XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
cd "$work"
apt-get source -qq "${sources[@]}" >/dev/null 2>"$work/apt.log" || { cat "$work/apt.log" >&2; exit 1; }
src() { find "$work" -maxdepth 1 -type d -name "$1-*" -print -quit; }
export EM_CACHE=${EM_CACHE:-}
# Emscripten's JavaScript optimiser needs acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs

opt=(-O2)

# SDL2: video, events, audio, joysticks; no threads (the page runs on one).
emcmake cmake -S "$(src libsdl2)" -B sdl2 -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$work/sdl2.log" 2>&1 ||
  { cat "$work/sdl2.log" >&2; exit 1; }
cmake --build sdl2 -j "$jobs" >>"$work/sdl2.log" 2>&1 && cmake --install sdl2 >>"$work/sdl2.log" 2>&1 ||
  { tail -n 40 "$work/sdl2.log" >&2; exit 1; }

# Bullet: only the three libraries the game links, single precision as Debian's own.
emcmake cmake -S "$(src bullet)" -B bullet -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >"$work/bullet.log" 2>&1 || { cat "$work/bullet.log" >&2; exit 1; }
cmake --build bullet -j "$jobs" --target BulletDynamics BulletCollision LinearMath >>"$work/bullet.log" 2>&1 ||
  { tail -n 40 "$work/bullet.log" >&2; exit 1; }
find bullet -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
  xargs -I{} cp {} "$prefix/lib/"
mkdir -p "$prefix/include/bullet"
(cd "$(src bullet)/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

# SQLite: the amalgamation is made natively (it needs tclsh), then compiled for the page. One
# thread; no extensions loaded from files.
sqlite=$(src sqlite3)
(cd "$sqlite" && ./configure >"$work/sqlite.log" 2>&1 && make -j "$jobs" sqlite3.c >>"$work/sqlite.log" 2>&1) ||
  { tail -n 40 "$work/sqlite.log" >&2; exit 1; }
emcc "${opt[@]}" -c "$sqlite/sqlite3.c" -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0
emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
cp "$sqlite/sqlite3.h" "$prefix/include/"

# Dear ImGui: its core only (the game has its own backends), and its std::string helpers, which
# the inspector's text fields use.
imgui=$(src imgui)
mkdir -p imgui "$prefix/include/imgui"
for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
  em++ "${opt[@]}" -std=c++17 -c "$imgui/$f.cpp" -o "imgui/$f.o" &
done
em++ "${opt[@]}" -std=c++17 -I"$imgui" -c "$imgui/misc/cpp/imgui_stdlib.cpp" -o imgui/imgui_stdlib.o &
wait
emar rcs "$prefix/lib/libimgui.a" imgui/*.o
cp "$imgui"/imgui.h "$imgui"/imconfig.h "$imgui"/imgui_internal.h "$imgui"/imstb_*.h \
  "$imgui"/misc/cpp/imgui_stdlib.h "$prefix/include/imgui/"

# Header-only libraries, from the system's own packages: copied, so that the page's build never
# reads the host's include folder (its C library is not the page's).
for d in fmt glm nlohmann CLI stb; do cp -r "/usr/include/$d" "$prefix/include/"; done

printf '%s\n' "$versions" "emscripten=$emver" >"$prefix/versions"
touch "$prefix/.complete"
echo "$prefix"
