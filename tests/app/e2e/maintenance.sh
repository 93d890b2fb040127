#!/usr/bin/env bash
# Maintenance end to end: a server list that reports maintenance shows its message in the player's language
# and the client never connects to a game server. First a fresh player (Farsi until a location says
# otherwise), then a player whose earlier session outside Iran chose English.
# Usage: maintenance.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"

fail() {
  echo "$1"
  echo "---- client ----"; tail -n 60 "$work/client.log"
  echo "---- server ----"; tail -n 30 "$work/server.log"
  exit 1
}

run_client() { # DATA_DIR SECONDS [FLAGS...]
  local data=$1 seconds=$2
  shift 2
  local status=0
  "$client_bin" --headless --trace --data-dir "$data" --exit-after "$seconds" \
    --server-list "http://127.0.0.1:$http_port/AppServer/Quillmere/index.php" \
    --fallback-server "127.0.0.1:$game_port" --geoip-url "http://127.0.0.1:$http_port" \
    --ping-targets 127.0.0.1 "$@" >"$work/client.log" 2>&1 || status=$?
  echo "$status"
}

maintenance=(--maintenance --maintenance-message-en "Back at noon" --maintenance-message-fa "ظهر برمی‌گردیم")

# A fresh player.
start_server "$server_bin" "${maintenance[@]}"
status=$(run_client "$work/fresh" 6)
grep -qxF "[trace] maintenance ظهر برمی‌گردیم" "$work/client.log" || fail "no Farsi maintenance message"
! grep -qF "Connected to Server" "$work/client.log" || fail "connected to a game server during maintenance"
! grep -qF "ServerIPConnection Trying to connect" "$work/client.log" || fail "probed a game server during maintenance"
[ "$status" -eq 3 ] || fail "client exited with $status instead of waiting on the message"
stop_server

# A Google Play player outside Iran reaches the menu once in English, then finds the server in maintenance.
start_server "$server_bin" --country Germany --country-code DE
status=$(run_client "$work/abroad" 30 --market GooglePlayStore --autoplay --exit-on-screen MainMenu)
[ "$status" -eq 0 ] || fail "the first session did not reach the menu (exit $status)"
stop_server
start_server "$server_bin" "${maintenance[@]}"
status=$(run_client "$work/abroad" 6 --market GooglePlayStore)
grep -qxF "[trace] maintenance Back at noon" "$work/client.log" || fail "no English maintenance message"
! grep -qF "Connected to Server" "$work/client.log" || fail "connected to a game server during maintenance"
echo "maintenance: ok"
