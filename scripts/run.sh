#!/usr/bin/env bash
# Installs what is missing, builds the word processor and starts it. Arguments go to qel.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_TESTS=OFF -DCORVANTA_BENCH=OFF
cmake --build build/release --target qel
exec build/release/shell/qel "$@"
