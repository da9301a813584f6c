#!/usr/bin/env bash
# Builds the Dock icon support and the plug-in with ThreadSanitizer in a build of their own
# (build/tsan-dock) and runs their tests there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tsan-dock
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=thread \
  -DQUORVEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target DockIconSupport_tests QuorvelDockIconPlugin_tests quorvel-dock
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"$build/tests/DockIconSupport_tests" --gtest_brief=1
"$build/tests/QuorvelDockIconPlugin_tests" --gtest_brief=1
