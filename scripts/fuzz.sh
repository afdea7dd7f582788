#!/usr/bin/env bash
# Builds the fuzz targets with clang (the compiler of the sanitised test build) and fuzzes one of them from its seeds:
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# New inputs go to build/fuzz/found/TARGET; an input that makes the target fail (a memory error,
# undefined behaviour, a broken check) is written to fuzz/regressions/TARGET/, where it is kept
# once the fault is mended, and the run exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))

scripts/install-deps.sh --fuzz
CC=clang-19 CXX=clang++-19 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_FUZZ=ON \
  -DCORVANTA_TESTS=OFF -DCORVANTA_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "$target"

mkdir -p "build/fuzz/found/$target" "fuzz/regressions/$target"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
exec "build/fuzz/fuzz/$target" -max_total_time="$seconds" -artifact_prefix="fuzz/regressions/$target/" "$@" \
  "build/fuzz/found/$target" "fuzz/corpus/$target" "fuzz/regressions/$target"
