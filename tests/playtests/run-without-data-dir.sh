#!/usr/bin/env bash
# Runs one playtest twice without --data-dir, with the player's data folder ($XDG_DATA_HOME, $HOME)
# and the temporary folder pointed at empty folders of this test's own: both runs must pass (the
# first must not have spent what the second needs), the player's folders must stay untouched, and
# each run must remove the data folder it played in.
set -u
game=$1
play=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/xdg" "$root/home" "$root/tmp"
for run in 1 2; do
  if ! XDG_DATA_HOME="$root/xdg" HOME="$root/home" TMPDIR="$root/tmp" LC_ALL=C \
      "$game" --headless --script "$play" >"$root/out" 2>&1; then
    cat "$root/out"
    echo "run $run of the playtest failed"
    exit 1
  fi
  for folder in xdg home tmp; do
    if [ -n "$(ls -A "$root/$folder")" ]; then
      cat "$root/out"
      echo "after run $run, \$$folder holds:"
      find "$root/$folder"
      exit 1
    fi
  done
done
echo "both runs passed; the player's data folder and the temporary folder are untouched"
