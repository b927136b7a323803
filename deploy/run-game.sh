#!/usr/bin/env bash
# Builds the game and runs it: a window when a display is there, otherwise a headless run that
# prints the game's progress. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash deploy/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target fieldwork
exec build/release/apps/fieldwork "$@"
