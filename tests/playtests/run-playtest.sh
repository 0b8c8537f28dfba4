#!/usr/bin/env bash
# Runs one playtest headless in a fresh data folder and checks its exit status and output.
set -u
game=$1
play=$2
data=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$data" "$out"' EXIT
want=$(sed -n 's/^# expect-exit: *\([0-9]\+\).*/\1/p' "$play" | head -n 1)
want=${want:-0}
LC_ALL=C "$game" --headless --data-dir "$data" --script "$play" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" -ne "$want" ]; then
  echo "playtest ended with exit status $status, expected $want"
  exit 1
fi
while IFS= read -r text; do
  if ! grep -qF -- "$text" "$out"; then
    echo "playtest output lacks: $text"
    exit 1
  fi
done < <(sed -n 's/^# expect-output: //p' "$play")
exit 0
