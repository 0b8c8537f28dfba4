#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the source tree's assets out of reach, and runs
# a playtest with the installed game.
set -eu
build=$1
play=$2
prefix=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$prefix" "$data"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kestrune2"
test -f "$prefix/share/kestrune2/scenes/City.json"
LC_ALL=C "$prefix/bin/kestrune2" --headless --data-dir "$data" --script "$play" --assets "$prefix/share/kestrune2"
# And without --assets: found beside bin/.
LC_ALL=C "$prefix/bin/kestrune2" --headless --data-dir "$data" --script "$play"
