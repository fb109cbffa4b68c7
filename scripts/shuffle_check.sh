#!/usr/bin/env bash
# Runs test programs shuffled and three times over in one process, once for
# every seed, each run with settings folders of its own (as ctest gives
# them), and names the seeds and cases that fail.
#   scripts/shuffle_check.sh [-s "1 2 3"] [-j 2] test_app test_commands …
# Seeds 1 to 10 unless -s names them; -j runs that many at once.  The output
# of a run is kept in <build>/shuffle-check/<program>-<seed>.log.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
seeds="1 2 3 4 5 6 7 8 9 10"
jobs=1
while getopts "s:j:" opt; do
  case $opt in
    s) seeds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-s seeds] [-j jobs] program..." >&2; exit 2; }
out="$build/shuffle-check"
mkdir -p "$out"

run() {  # run <program> <seed>
  local prog=$1 seed=$2 home="$out/home-$1-$2" log="$out/$1-$2.log"
  rm -rf "$home"
  (cd "$build/tests" && env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    ZOREK5_CONFIG_DIR="$home/config" XDG_CONFIG_HOME="$home/xdg-config" \
    XDG_DATA_HOME="$home/xdg-data" XDG_CACHE_HOME="$home/xdg-cache" \
    "$build/bin/$prog" --gtest_color=no --gtest_brief=1 --gtest_shuffle --gtest_repeat=3 \
    --gtest_random_seed="$seed") >"$log" 2>&1
  local rc=$?
  rm -rf "$home"
  if [ $rc -eq 0 ]; then
    echo "ok     $prog seed $seed"
  else
    echo "FAILED $prog seed $seed (exit $rc): $(grep -E '^\[  FAILED  \] [^ ]+ \(' "$log" | sed 's/^\[  FAILED  \] //; s/ (.*//' | sort -u | tr '\n' ' ')"
  fi
  return $rc
}
export -f run
export build out

status=0
for prog in "$@"; do
  printf '%s\n' $seeds | xargs -P "$jobs" -I{} bash -c 'run "$0" "$1"' "$prog" {} || status=1
done
exit $status
