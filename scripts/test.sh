#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a normal build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for
# 30 seconds (its own clang build). Every test and fuzz target runs inside a
# private network namespace of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
bash scripts/build.sh build-asan -DVORELAN_SANITIZE=ON

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for papka in build build-asan; do
  echo "== tests: $papka"
  bash scripts/v_seti.sh ctest --test-dir "$papka" --output-on-failure -j "$(nproc)" || status=1
done
echo "== fuzz"
bash scripts/fuzz.sh 30 || status=1
exit $status
