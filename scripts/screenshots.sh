#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/*.png) by playing scripts/screenshots.play
# headless at 1280x720, in a data folder of its own. Run it again after a change that shows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kestrune2
data=$(mktemp -d "${TMPDIR:-/tmp}/kestrune2-shots-XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p docs/screenshots
build/default/app/kestrune2 --headless --screen 1280x720 --seed 1 --data-dir "$data" \
  --script scripts/screenshots.play
ls -l docs/screenshots
