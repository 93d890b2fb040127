#!/usr/bin/env bash
# Every server-list endpoint failing end to end: one refuses connections, one answers 404, one answers JSON
# that lists no server; the client then probes the fallback address and plays on it.
# Usage: lists-fail-fallback.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
start_server "$server_bin"

# A port nobody listens on: bind one, note it, close it.
closed_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
point_client "http://127.0.0.1:$closed_port/AppServer/Quillmere/index.php" \
  "http://127.0.0.1:$http_port/no/such/page" "http://127.0.0.1:$http_port/json"
run_client --headless --data-dir "$work/client" --exit-after 40 --exit-on-screen MainMenu
[ "$(grep -cE "^\[debug\] (This link|IPs of this link) did not work. Let's try the next one$" "$work/client.log")" -eq 3 ] ||
  fail "expected three failed server-list endpoints"
expect "Trying to connect to default IP and Port"
expect "ServerIPConnection Trying to connect to IP: 127.0.0.1 and Port: $game_port"
expect "[trace] screen MainMenu"
[ "$status" -eq 0 ] || fail "client exited with $status"
echo "server lists failing, fallback used: ok"
