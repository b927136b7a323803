#!/bin/sh
# Runs a command in a network namespace of its own, with nothing but a loopback interface, so
# the fixed port the sample content names is free whatever else runs on this machine (the game
# itself, another test). With --first, the shell command FIRST is started before and the command
# runs once something listens on PORT, as a second copy of the game would find it.
#   own_network.sh [--first PORT FIRST] COMMAND ARGS...
set -eu

if [ "${FW_IN_OWN_NETWORK:-}" != 1 ]; then
  if unshare --user --map-root-user --net true 2>/dev/null; then
    FW_IN_OWN_NETWORK=1 exec unshare --user --map-root-user --net "$0" "$@"
  fi
  echo "own_network.sh: no network namespace here; running on the shared loopback" >&2
else
  ip link set lo up
fi

[ "${1:-}" = "--first" ] || exec "$@"
port=$2
sh -c "exec $3" >/dev/null &
first=$!
shift 3

listening() {
  python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])), 0.2)" \
    "$port" 2>/dev/null
}
tries=0
until listening; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    echo "own_network.sh: nothing listens on port $port" >&2
    kill "$first" 2>/dev/null || true
    exit 1
  fi
  sleep 0.05
done
status=0
"$@" || status=$?
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
exit "$status"
