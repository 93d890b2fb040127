#!/usr/bin/env bash
# End to end on loopback: the reference server, then the headless client through discovery (server list,
# probes), authentication and the switch to the main menu. Usage: loading-to-menu.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
start_server "$server_bin"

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
