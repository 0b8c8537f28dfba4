#!/usr/bin/env bash
# The game as a WebAssembly page: installs what is missing, builds the page's libraries once
# (scripts/web-deps.sh), builds the page into build/web/ (the `web` preset), and serves it on
# 127.0.0.1, printing the address.
#   scripts/web.sh          build and serve (KS_WEB_PORT, default 8026)
#   scripts/web.sh build    build only
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}
case "$mode" in
  build | serve) ;;
  *) echo "usage: scripts/web.sh [build|serve]" >&2; exit 2 ;;
esac
scripts/deps.sh web
deps=$(scripts/web-deps.sh | tail -n 1)
cmake --preset web -DKS_WEB_DEPS="$deps" >/dev/null
cmake --build --preset web -j "${KS_WEB_JOBS:-4}"
[ "$mode" = build ] && exit 0
port=${KS_WEB_PORT:-8026}
echo "web: the game is at http://127.0.0.1:$port/ (Ctrl+C stops serving)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
