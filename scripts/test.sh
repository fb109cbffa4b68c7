#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build with ctest, then the
# non-GUI tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
jobs="$(nproc)"

echo "== build"
BUILD_DIR="$here/build" "$here/scripts/build.sh" -DZOREK5_BENCH=ON
echo "== tests"
(cd "$here/build" && ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== sanitizer build (non-GUI tests)"
BUILD_DIR="$here/build-asan" BUILD_TYPE=Debug "$here/scripts/build.sh" -DZOREK5_SANITIZE=ON
echo "== sanitizer tests"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$here/build-asan" && ctest --output-on-failure -j "$jobs" --timeout 600)
