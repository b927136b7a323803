#!/usr/bin/env bash
# Peak memory of the game booting against a server that answers one kind of request with 1 GiB:
# the global document, every promotion icon, or the account document, each without a length
# header (so only the cap checked while receiving can stop it), the rest from the sample tree.
# Runs in a network namespace of its own on the port the sample documents name, and prints the
# maximum resident set size that /usr/bin/time -v reports for each case.
#   bench/hostile_download_memory.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
sample=$build/sample-content
port=47800
if [ "${FW_IN_OWN_NETWORK:-}" != 1 ]; then
  exec "$here/tests/scenarios/boot/own_network.sh" env FW_IN_OWN_NETWORK=1 "$0" "$@"
fi

serve() {  # the path pattern answered with 1 GiB
  python3 - "$sample/server" "$port" "$1" <<'PY' &
import http.server, os, re, sys
root, port, hostile = sys.argv[1], int(sys.argv[2]), re.compile(sys.argv[3])
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    def log_message(self, *args):
        pass
    def do_GET(self):
        if self.path == "/generate_204":
            self.send_response(204); self.end_headers(); return
        if hostile.search(self.path):
            self.send_response(200); self.end_headers()
            chunk = b"x" * 65536
            try:
                for _ in range(16384):  # 1 GiB
                    self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        path = os.path.join(root, self.path.lstrip("/"))
        if not os.path.isfile(path):
            self.send_response(404); self.end_headers(); return
        data = open(path, "rb").read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
PY
  server=$!
  for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && return
    sleep 0.05
  done
}

# A returning player (consent given) through the boot and 30 s of game time.
script=$(mktemp --suffix=.fws)
printf 'pref set ConsentAd int 1\nload 0\nrun 30s\n' >"$script"
trap 'rm -f "$script"' EXIT

printf '%-18s %-22s %s\n' "1 GiB answer to" "peak RSS of the game" "what the game logged"
for c in "global document|global\\.xml" "promotion icons|/promo/icons/" "account document|account\\.xml"; do
  IFS='|' read -r name pattern <<<"$c"
  serve "$pattern"
  report=$(mktemp)
  /usr/bin/time -v -o "$report" "$build/apps/fieldwork" --headless \
    --streaming "$sample/streaming" --net-check "http://127.0.0.1:$port/generate_204" \
    --script "$script" >"$report.log" 2>&1 || true
  rss=$(awk -F': ' '/Maximum resident/ {print $2}' "$report")
  logged=$(grep -h -m1 "HTTP: " "$report.log" || echo "no HTTP failure")
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  printf '%-18s %-22s %s\n' "$name" "$(( ${rss:-0} / 1024 )) MB" "$logged"
  rm -f "$report" "$report.log"
done
