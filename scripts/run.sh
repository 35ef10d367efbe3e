#!/usr/bin/env bash
# Sets up, builds and starts vorelan. Only the program is built here: the
# tests and benchmarks are scripts/test.sh's business.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vorelan -j "$(nproc)"
exec ./build/vorelan "$@"
