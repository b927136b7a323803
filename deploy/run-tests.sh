#!/usr/bin/env bash
# Builds and runs every test: the optimised build, the sanitizer build, then the fuzz targets
# (clang and libFuzzer: each seed corpus replayed, each target fuzzed a few seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
bash deploy/install-deps.sh
jobs=$(nproc)
for preset in release asan fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
