#!/usr/bin/env bash
# End to end on loopback: the reference server, then the headless client through discovery (server list,
# probes), authentication and the switch to the main menu. Usage: loading-to-menu.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$server_bin" --bind 127.0.0.1 --port 0 --http-port 0 --db "$work/server.sqlite" --ports-file "$work/ports" \
  >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/ports" ] && break
  sleep 0.05
done
if [ ! -s "$work/ports" ]; then
  echo "server did not start:"; cat "$work/server.log"; exit 1
fi
http_port=$(awk '$1 == "http" { print $2 }' "$work/ports")
game_port=$(awk '$1 == "game" { print $2 }' "$work/ports")

status=0
"$client_bin" --headless --trace --data-dir "$work/client" --exit-after 40 \
  --server-list "http://127.0.0.1:$http_port/AppServer/Quillmere/index.php" \
  --fallback-server "127.0.0.1:$game_port" --geoip-url "http://127.0.0.1:$http_port" \
  --ping-targets 127.0.0.1 --exit-on-screen MainMenu >"$work/client.log" 2>&1 || status=$?

expect() {
  if ! grep -qF -- "$1" "$work/client.log"; then
    echo "missing from the client's output: $1"
    echo "---- client ----"; tail -n 60 "$work/client.log"
    echo "---- server ----"; tail -n 30 "$work/server.log"
    exit 1
  fi
}
expect "[trace] screen Loading"
expect "Sending request to get IPs from this link: http://127.0.0.1:$http_port/AppServer/Quillmere/index.php?version="
expect "ServerIPConnection Ping Successfully"
expect "[trace] status connecting... 20"
expect "[trace] status connected 40"
expect "[trace] status authenticating... 60"
expect "[trace] status authenticated 100"
expect "[trace] screen MainMenu"
if [ "$status" -ne 0 ]; then
  echo "client exited with $status"; tail -n 40 "$work/client.log"; exit 1
fi
echo "loading to menu: ok"
