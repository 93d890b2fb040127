#!/usr/bin/env bash
# End to end on loopback: a new account on the reference server goes from the main menu through the first-run
# tutorial into two matches and back, played by the headless client's bot. Usage: autoplay-matches.sh
# SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
# Short matches, so that two of them fit the run.
start_server "$server_bin" --match-seconds 30

status=0
"$client_bin" --headless --trace --data-dir "$work/client" --exit-after 200 --autoplay --matches 2 \
  --server-list "http://127.0.0.1:$http_port/AppServer/Quillmere/index.php" \
  --fallback-server "127.0.0.1:$game_port" --geoip-url "http://127.0.0.1:$http_port" \
  --ping-targets 127.0.0.1 >"$work/client.log" 2>&1 || status=$?

show() {
  echo "---- client ----"; tail -n 80 "$work/client.log"
  echo "---- server ----"; tail -n 30 "$work/server.log"
}
expect_count() {
  local found
  found=$(grep -cF -- "$2" "$work/client.log" || true)
  if [ "$found" -lt "$1" ]; then
    echo "expected at least $1 of: $2 (found $found)"; show; exit 1
  fi
}
if [ "$status" -ne 0 ]; then
  echo "client exited with $status"; show; exit 1
fi
expect_count 1 "Autoplay pressed the tutorial's next button"
expect_count 2 "[trace] screen Game"
expect_count 2 "[trace] result "
expect_count 3 "[trace] screen MainMenu"
echo "autoplay, two matches: ok"
