#!/usr/bin/env bash
# Each scenery generator, run in a copy of its folder, writes its prefabs byte for byte as they are
# committed: a prefab edited by hand would be lost the next time its generator runs.
set -euo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune2-scenery-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/assets/prefabs"
cp -r "$src/scripts/scenery" "$work/scripts/"
status=0
for gen in "$work"/scripts/scenery/*.py; do
  name=$(basename "$gen")
  case $name in emit.py | parts.py) continue ;; esac  # shared helpers, not generators
  out="$work/assets/prefabs"
  rm -f "$out"/*.json
  (cd "$work/scripts/scenery" && python3 "$name")
  written=$(ls "$out")
  if [ -z "$written" ]; then
    echo "$name wrote no prefab"; status=1; continue
  fi
  for f in $written; do
    if ! cmp -s "$out/$f" "$src/assets/prefabs/$f"; then
      echo "$name: assets/prefabs/$f differs from what it writes (run python3 scripts/scenery/$name)"
      status=1
    fi
  done
done
exit $status
