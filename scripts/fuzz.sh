#!/usr/bin/env bash
# Builds the fuzz targets (clang++, libFuzzer, ASan, UBSan) into build-fuzz
# and runs each for SECONDS (default 30) from its seeds in fuzz/corpus/<name>,
# each inside a private network namespace, as many at once as there are
# processors. New inputs go to a working copy of
# the corpus, never into the tree. Prints each target's executions; a crash or
# a broken property fails the run and leaves the input in build-fuzz/fuzz/.
# Usage: scripts/fuzz.sh [SECONDS] [target names...]
set -euo pipefail
cd "$(dirname "$0")/.."
sekundy=${1:-30}
shift || true
papka=build-fuzz
cmake -S . -B "$papka" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORELAN_FUZZ=ON -DVORELAN_TESTS=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$papka" -j "$(nproc)" --target fuzz

celi=("$@")
if [ ${#celi[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do celi+=("$(basename "$f" .cpp | sed 's/^fuzz_//')"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Targets run side by side, one a processor: each is a single process.
zapustit() { # <target>
  local cel=$1 kod=0
  local programma="$PWD/$papka/fuzz/fuzz_$cel"
  local rabochiy="$PWD/$papka/fuzz/corpus/$cel"
  mkdir -p "$rabochiy"
  bash scripts/v_seti.sh "$programma" -max_total_time="$sekundy" -rss_limit_mb=4096 \
    -max_len=65536 -timeout=30 -print_final_stats=1 -artifact_prefix="$PWD/$papka/fuzz/${cel}-" \
    "$rabochiy" "fuzz/corpus/$cel" >"$PWD/$papka/fuzz/fuzz_$cel.log" 2>&1 || kod=$?
  echo $kod >"$PWD/$papka/fuzz/fuzz_$cel.status"
}
for cel in "${celi[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  echo "== fuzz_$cel: $sekundy s"
  rm -f "$PWD/$papka/fuzz/fuzz_$cel.status"
  zapustit "$cel" &
done
wait
status=0
itogi=()
for cel in "${celi[@]}"; do
  zhurnal="$PWD/$papka/fuzz/fuzz_$cel.log"
  if [ "$(cat "$PWD/$papka/fuzz/fuzz_$cel.status" 2>/dev/null)" != 0 ]; then
    status=1
    echo "fuzz_$cel FAILED, see $zhurnal:"
    grep -E 'ERROR|property broken|SUMMARY|Test unit written' "$zhurnal" | head -20 || true
  fi
  vypolneno=$(grep -E '^stat::number_of_executed_units' "$zhurnal" | awk '{print $2}' | tail -1)
  itogi+=("fuzz_$cel: ${vypolneno:-?} executions in $sekundy s")
done
echo "== executions"
printf '%s\n' "${itogi[@]}"
exit $status
