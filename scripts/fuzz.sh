#!/usr/bin/env bash
# Builds the fuzz targets with clang (the compiler of the sanitised test build) and fuzzes them
# from their seeds:
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
#   scripts/fuzz.sh --all SECONDS [PARALLEL] [libFuzzer options...]
# The first fuzzes one target. The second fuzzes every target for SECONDS each, side by side, one
# core each and at most PARALLEL at once (at most, and by default, two fewer than the machine's
# processors), then prints each target's executions, coverage and findings; its logs are in
# build/fuzz/logs/.
# New inputs go to build/fuzz/found/TARGET; an input that makes a target fail (a memory error,
# undefined behaviour, a broken check) is written to fuzz/regressions/TARGET/, where it is kept
# once the fault is mended, and the run exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...] | --all SECONDS [PARALLEL] [libFuzzer options...]"
target=${1:?$usage}

# Every target fuzz/CMakeLists.txt declares.
all_targets() {
  sed -n 's/^corvanta_add_fuzz_target(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt
}

build() {
  scripts/install-deps.sh --fuzz
  CC=clang-19 CXX=clang++-19 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_FUZZ=ON \
    -DCORVANTA_TESTS=OFF -DCORVANTA_BENCH=OFF >/dev/null
  cmake --build build/fuzz --target "$@"
}

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

# Fuzzes one target in the foreground; its exit status is the run's.
fuzz_one() {
  local name=$1 seconds=$2
  shift 2
  mkdir -p "build/fuzz/found/$name" "fuzz/regressions/$name"
  "build/fuzz/fuzz/$name" -max_total_time="$seconds" -artifact_prefix="fuzz/regressions/$name/" "$@" \
    "build/fuzz/found/$name" "fuzz/corpus/$name" "fuzz/regressions/$name"
}

if [ "$target" != "--all" ]; then
  seconds=${2:-60}
  shift $(($# < 2 ? $# : 2))
  build "$target"
  fuzz_one "$target" "$seconds" "$@"
  exit
fi

seconds=${2:?$usage}
shift 2
limit=$(($(nproc) - 2))
[ "$limit" -ge 1 ] || limit=1
parallel=$limit
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  parallel=$1
  shift
fi
[ "$parallel" -ge 1 ] || parallel=1
[ "$parallel" -le "$limit" ] || parallel=$limit

mapfile -t targets < <(all_targets)
build "${targets[@]}"
logs=build/fuzz/logs
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.status

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, ${parallel} at once"
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  (
    status=0
    fuzz_one "$name" "$seconds" "$@" >"$logs/$name.log" 2>&1 || status=$?
    echo "$status" >"$logs/$name.status"
  ) &
  running=$((running + 1))
done
wait

# Per target: the executions and coverage of libFuzzer's last status line, and the inputs it
# wrote as failures.
failed=0
printf '%-28s %12s %8s %9s  %s\n' target executions coverage features findings
for name in "${targets[@]}"; do
  log="$logs/$name.log"
  status=$(cat "$logs/$name.status" 2>/dev/null || echo "?")
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  coverage=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  findings=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tr '\n' ' ')
  if [ "$status" != 0 ]; then
    failed=1
    [ -n "$findings" ] || findings="exit status $status, see $log"
  fi
  printf '%-28s %12s %8s %9s  %s\n' "$name" "${runs:--}" "${coverage:--}" "${features:--}" "${findings:-none}"
done
exit "$failed"
