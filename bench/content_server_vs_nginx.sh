#!/usr/bin/env bash
# The content server side by side with nginx: both serve the sample tree on loopback, each on one
# core of its own (nginx with deploy/nginx.conf, one worker), and ab (apache2-utils) fetches the
# same 15 KB promotion icon from each, with and without keep-alive, one client and 32. Prints
# requests per second, failed requests and the ratio to nginx; exits 1 when a ratio is under
# one half or any request failed.
#   bench/content_server_vs_nginx.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
kzvtool=$build/apps/kzvtool
tree=$build/sample-content/server
for tool in ab nginx taskset python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
[ -x "$kzvtool" ] && [ -d "$tree" ] || { echo "build kzvtool and the sample content first" >&2; exit 2; }
icon=$(cd "$tree" && ls promo/icons/*.png | head -1)

run=$(mktemp -d /tmp/fw-serve-bench-XXXXXX)
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
nginx_port=$(free_port)
kzv_port=$(free_port)
user=""
[ "$(id -u)" = 0 ] && user="user root;"
sed -e "s|@ROOT@|$tree|; s|@PORT@|$nginx_port|; s|@RUNDIR@|$run|g; s|@USER@|$user|" \
  "$here/deploy/nginx.conf" | sed -e 's/worker_connections 64;/worker_connections 1024;/' >"$run/nginx.conf"

cleanup() {
  [ -n "${kzv_pid:-}" ] && kill "$kzv_pid" 2>/dev/null || true
  [ -f "$run/nginx.pid" ] && kill "$(cat "$run/nginx.pid")" 2>/dev/null || true
  sleep 0.2
  rm -rf "$run"
}
trap cleanup EXIT

# One core each for the servers, the rest for the clients.
cores=$(nproc)
[ "$cores" -ge 4 ] || { echo "needs 4 cores" >&2; exit 2; }
taskset -c 1 nginx -p "$run" -c "$run/nginx.conf"
taskset -c 2 "$kzvtool" serve "$tree" --port "$kzv_port" >"$run/kzv-access.log" 2>"$run/kzv.err" &
kzv_pid=$!
sleep 0.5

# name | ab options | requests
cases=(
  "keep-alive, 1 client|-k -c 1|20000"
  "keep-alive, 32 clients|-k -c 32|100000"
  "no keep-alive, 1 client|-c 1|10000"
  "no keep-alive, 32 clients|-c 32|50000"
)
measure() {  # port, ab options, requests -> "rps failed non2xx"
  local out
  out=$(taskset -c 3-$((cores - 1)) ab -q -r -n "$3" $2 "http://127.0.0.1:$1/$icon" 2>&1)
  local rps failed non2xx
  rps=$(awk '/^Requests per second/ {print $4}' <<<"$out")
  failed=$(awk '/^Failed requests/ {print $3}' <<<"$out")
  non2xx=$(awk '/^Non-2xx responses/ {print $3}' <<<"$out")
  echo "${rps:-0} ${failed:-?} ${non2xx:-0}"
}

status=0
printf '%-28s %12s %12s %8s %s\n' "case" "nginx req/s" "kzvtool" "ratio" "failed (nginx/kzvtool)"
for c in "${cases[@]}"; do
  IFS='|' read -r name opts n <<<"$c"
  measure "$nginx_port" "$opts" 2000 >/dev/null  # warm-up
  measure "$kzv_port" "$opts" 2000 >/dev/null
  read -r nrps nfail nbad <<<"$(measure "$nginx_port" "$opts" "$n")"
  read -r krps kfail kbad <<<"$(measure "$kzv_port" "$opts" "$n")"
  ratio=$(python3 -c "print(f'{$krps / $nrps:.2f}' if $nrps else 'n/a')")
  printf '%-28s %12s %12s %8s %s\n' "$name" "$nrps" "$krps" "$ratio" "$nfail+$nbad / $kfail+$kbad"
  if [ "$kfail" != 0 ] || [ "$kbad" != 0 ]; then status=1; fi
  python3 -c "import sys; sys.exit(0 if $krps >= 0.5 * $nrps else 1)" || status=1
done
exit $status
