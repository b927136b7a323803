#!/bin/bash
# A run in a window (SDL's offscreen driver) ends cleanly on SIGTERM and on SIGINT, scripted or
# played: it stops between two frames, the state dump of a finished run is written and the exit
# status is 128 + the signal. Usage: stop_signals.sh FIELDWORK WORKDIR. Exit 77: no window here.
set -u
fieldwork=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
printf 'load 0\nrun 600s\n' > "$work/long.fws"
for run in TERM:script INT:script TERM:play; do
    sig=${run%%:*}
    out="$work/$run.out"
    if [ "${run#*:}" = script ]; then
        how=(--script "$work/long.fws")
    else
        how=(--data "$work/data")
    fi
    # stdbuf preloads its library; a sanitizer build must be told that this is fine.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
        SDL_VIDEODRIVER=offscreen stdbuf -oL "$fieldwork" --mute --offline "${how[@]}" \
        --dump-state "$work/$run.json" > "$out" 2>&1 &
    pid=$!
    # The consent scene's first frame logs the game id (the log is echoed line by line).
    for _ in $(seq 1 200); do
        grep -q '^Fieldwork$' "$out" && break
        if ! kill -0 "$pid" 2> /dev/null; then break; fi
        sleep 0.1
    done
    if grep -q 'cannot open a window' "$out"; then
        kill -KILL "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
        echo "no window on this machine"
        exit 77
    fi
    kill -"$sig" "$pid"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2> /dev/null; then
        kill -KILL "$pid"
        wait "$pid" 2> /dev/null
        echo "$run: still running 10 s after the signal"
        exit 1
    fi
    wait "$pid"
    status=$?
    want=$((128 + $(kill -l "$sig")))
    [ "$status" -eq "$want" ] || { echo "$run: exit $status, want $want"; cat "$out"; exit 1; }
    grep -q "fieldwork: stopped by SIG$sig" "$out" || { echo "$run: no stop line"; cat "$out"; exit 1; }
    [ -s "$work/$run.json" ] || { echo "$run: no state dump"; exit 1; }
done
echo "both signals end scripted and played window runs cleanly"
