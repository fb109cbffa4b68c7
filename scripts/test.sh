#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build with ctest, then the
# non-GUI tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Prints the time of each phase at the end.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Paths inside the checkout are hashed relative to it, so clones and
# worktrees of the project share compiled objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
jobs="$(nproc)"

phases=()
started=$SECONDS
phase() {  # phase <name> <command>...
  local name="$1" t0=$SECONDS
  shift
  echo "== $name"
  "$@"
  phases+=("$(printf '%-28s %4d:%02d' "$name" $(((SECONDS - t0) / 60)) $(((SECONDS - t0) % 60)))")
}
report() {
  echo "== time of each phase"
  local p
  for p in "${phases[@]}"; do echo "   $p"; done
  printf '   %-28s %4d:%02d\n' "in all" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
}
trap report EXIT

phase "setup" "$here/scripts/setup.sh"
phase "build" env BUILD_DIR="$here/build" "$here/scripts/build.sh" -DZOREK5_BENCH=ON
phase "tests" bash -c 'cd "$1/build" && ctest --output-on-failure -j "$2" --timeout 1500' _ "$here" "$jobs"
phase "sanitizer build" env BUILD_DIR="$here/build-asan" BUILD_TYPE=Debug "$here/scripts/build.sh" -DZOREK5_SANITIZE=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
phase "sanitizer tests" bash -c 'cd "$1/build-asan" && ctest --output-on-failure -j "$2" --timeout 2400' _ "$here" "$jobs"
