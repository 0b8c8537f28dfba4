#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing. `scripts/deps.sh web` adds
# what the page's build and its tests need (scripts/web.sh).
set -euo pipefail
packages=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev libglm-dev nlohmann-json3-dev libcli11-dev
  libsqlite3-dev libbullet-dev
  libsdl2-dev libgl-dev libepoxy-dev libegl-dev libimgui-dev libopenal-dev libstb-dev
  libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core
  dpkg-dev desktop-file-utils appstream file
  python3
)
if [ "${1:-}" = web ]; then
  # Emscripten; apt-get source (dpkg-dev) and SQLite's amalgamation (tcl) for the page's libraries;
  # the browser and its driver's runtime for the page's tests.
  packages+=(emscripten tcl chromium nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
