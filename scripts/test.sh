#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test; then builds the window-level tests (and the program they start) as the
# program ships, without sanitizers, and runs them again. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test-peers

jobs=$(nproc)
started=$(date +%s)
# The sanitised build uses clang: with the sanitizers it compiles our sources in about half the
# processor time GCC takes, and it evaluates arguments in another order than GCC, which has shown
# tests relying on one. The build that ships stays GCC's (below). libstdc++'s stable_sort calls its
# own deprecated get_temporary_buffer, which clang reports at every caller.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANTA_SANITIZE=ON -DCORVANTA_WERROR=ON \
  -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_CXX_FLAGS=-Wno-deprecated-declarations
configured=$(date +%s)
cmake --build build/test
built=$(date +%s)

# The sanitizers change how memory is laid out and reused: a use of freed memory that they do
# not see may crash the shipped program. The tests of the windows, the keys, the commands and
# the real program under Xvfb run once more in such a build, built without debug information
# (it changes no generated code, only the time to build). That build needs nothing from the
# sanitised tests: it compiles at a low priority while they run, since many of them wait on the
# X server or on other programs and leave the processors idle.
release_tests=(editor_tests commands_tests shell_tests program_tests)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_TESTS=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" >/dev/null
release_log=build/release/build.log
nice -n 15 cmake --build build/release --target "${release_tests[@]}" >"$release_log" 2>&1 &
release_build=$!

# The tests carry their environment (offscreen platform, sanitizer options) themselves.
status=0
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600 || status=$?
tested=$(date +%s)

release_status=0
wait $release_build || release_status=$?
released=$(date +%s)
if [ $release_status -ne 0 ]; then
  cat "$release_log"
  echo "error: the release build failed" >&2
  exit 1
fi
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600 \
  -R "^($(IFS='|'; echo "${release_tests[*]}"))_[0-9]+\$" || status=$?
retested=$(date +%s)

echo "configure: $((configured - started)) s, build: $((built - configured)) s, tests: $((tested - built)) s," \
  "release build (beside the tests) ended $((released - tested)) s after them, release tests: $((retested - released)) s"
exit $status
