#!/usr/bin/env bash
# Runs playtests in the game's page in headless Chromium (run-web-playtest.mjs): PAGE is the built
# page (scripts/web.sh build), PLAYTESTS the folder served as /playtests/. Skipped (77) while the page
# is not built, or Node.js or Chromium is missing (`scripts/deps.sh web`); with KS_WEB_REQUIRED=1
# (CI) that fails instead.
set -u
page=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
skip() {
  echo "$1"
  [ "${KS_WEB_REQUIRED:-0}" = 1 ] && exit 1
  echo "skipped"
  exit 77
}
if [ ! -f "$page/index.html" ] || [ ! -f "$page/kestrune2.wasm" ]; then
  skip "the page is not built in $page (scripts/web.sh build)"
fi
for tool in node "${CHROMIUM:-chromium}"; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/deps.sh web)"
done
exec node "$here/run-web-playtest.mjs" "$@"
