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

# The tests carry their environment (offscreen platform, sanitizer options) themselves.
status=0
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600 || status=$?
tested=$(date +%s)

echo "configure: $((configured - started)) s, build: $((built - configured)) s, tests: $((tested - built)) s"
exit $status
