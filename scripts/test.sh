#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite through CTest.
# PRESET=asan builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${PRESET:-default}
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
