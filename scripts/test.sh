#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test-peers

jobs=$(nproc)
started=$(date +%s)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANTA_SANITIZE=ON -DCORVANTA_WERROR=ON
configured=$(date +%s)
cmake --build build/test
built=$(date +%s)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 300 || status=$?
tested=$(date +%s)

echo "configure: $((configured - started)) s, build: $((built - configured)) s, tests: $((tested - built)) s"
exit $status
