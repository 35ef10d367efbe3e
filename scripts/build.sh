#!/usr/bin/env bash
# Configures and builds vorelan into the given folder (default: build).
# Usage: scripts/build.sh [folder] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
papka=${1:-build}
shift || true
cmake -S . -B "$papka" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$papka" -j "$(nproc)"
