#!/usr/bin/env bash
# Records a playtest with --record, replays the recording in a fresh data folder, and checks that
# the two runs printed the same (the recording carries the script's prints and checks, and a last
# look at the state is added to both) and left the same preference store and save file behind.
set -u
game=$1
play=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/first" "$work/replay"
# The state at the end: where the player stands, the money, the scene.
{
  cat "$play"
  printf '\nprint scene\nprint position Player\nprint heading Player\nprint field Wallet MoneySave pox\n'
} >"$work/played.play"
LC_ALL=C "$game" --headless --data-dir "$work/first" --script "$work/played.play" \
  --record "$work/recorded.play" >"$work/first.out" 2>"$work/first.err"
first=$?
LC_ALL=C "$game" --headless --data-dir "$work/replay" --script "$work/recorded.play" \
  >"$work/replay.out" 2>"$work/replay.err"
replay=$?
fail=0
if [ "$first" -ne 0 ] || [ "$replay" -ne 0 ]; then
  echo "exit status: $first as played, $replay replayed"
  cat "$work/first.err" "$work/replay.err" | grep -v '^log:' | tail -n 20
  fail=1
fi
if ! diff -u "$work/first.out" "$work/replay.out"; then
  echo "the replay printed otherwise than the run it recorded"
  fail=1
fi
if ! diff -u <("$game" prefs --data-dir "$work/first") <("$game" prefs --data-dir "$work/replay"); then
  echo "the replay left another preference store"
  fail=1
fi
for f in "$work"/first/playerInfo.dat; do
  [ -e "$f" ] || continue
  if ! cmp "$f" "$work/replay/playerInfo.dat"; then
    echo "the replay left another save file"
    fail=1
  fi
done
# Recording compresses: the frames in which nothing changed are one line.
if ! grep -q '^frames [0-9]' "$work/recorded.play"; then
  echo "the recording has no frames lines"
  fail=1
fi
if [ "$fail" -ne 0 ]; then
  echo "--- the recording:"
  head -n 60 "$work/recorded.play"
  exit 1
fi
tail -n 4 "$work/replay.out"
exit 0
