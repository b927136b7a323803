#!/bin/bash
# Makes the look book's screenshots: each scenario here is played headless on a fresh data
# folder and the game draws the screen half a second before the scenario's end.
#   bash docs/lookbook/make.sh [WxH] [OUT] [build/release/apps/fieldwork]
set -euo pipefail
cd "$(dirname "$0")/../.."
size=${1:-1280x720}
out=${2:-docs/screenshots/lookbook}
game=${3:-build/release/apps/fieldwork}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for script in docs/lookbook/*.fws; do
    name=$(basename "$script" .fws)
    "$game" --headless --quiet --offline --script "$script" --dump-state "$tmp/$name.json"
    end=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["time"]["real"])' "$tmp/$name.json")
    at=$(python3 -c "print(max(0.0, $end - 0.5))")
    "$game" --headless --quiet --offline --script "$script" --size "$size" \
            --screenshot "$at" "$out/$name.png"
    echo "$out/$name.png"
done
