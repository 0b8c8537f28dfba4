#!/usr/bin/env bash
# Options the game refuses before it starts: each must end with exit status 2 and say what is wrong,
# without running a frame.
set -u
game=$1
failed=0
check() {
  local want=$1
  shift
  local out
  out=$("$game" --headless "$@" 2>&1)
  local status=$?
  if [ "$status" -ne 2 ] || ! grep -qF -- "$want" <<<"$out"; then
    echo "kestrune2 $*: exit status $status, output:"
    echo "$out"
    echo "expected exit status 2 and: $want"
    failed=1
  fi
}
for dt in 0 nan NaN inf -inf -0.5; do
  check "'$dt' is not a frame length: expected a positive number of seconds" --dt "$dt"
done
for screen in 8193x4320 3840x8193 16384x16384; do
  check "'$screen' is not a screen size: expected WIDTHxHEIGHT in pixels, each 1 to 8192" --screen "$screen"
done
check "4294967296" --seed 4294967296
check "-1" --seed -1
"$game" --help | grep -qF "a 32-bit unsigned number, 0 to 4294967295" || {
  echo "--help does not say that the seed is a 32-bit number"
  failed=1
}
exit $failed
