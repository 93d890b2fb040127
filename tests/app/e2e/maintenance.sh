#!/usr/bin/env bash
# Maintenance end to end: a server list that reports maintenance shows its message in the player's language
# and the client never connects to a game server. First a fresh player (Farsi until a location says
# otherwise), then a player whose earlier session outside Iran chose English.
# Usage: maintenance.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"

maintenance=(--maintenance --maintenance-message-en "Back at noon" --maintenance-message-fa "ظهر برمی‌گردیم")

# A fresh player.
start_server "$server_bin" "${maintenance[@]}"
run_client --headless --data-dir "$work/fresh" --exit-after 6
grep -qxF "[trace] maintenance ظهر برمی‌گردیم" "$work/client.log" || fail "no Farsi maintenance message"
refuse "Connected to Server"
refuse "ServerIPConnection Trying to connect"
[ "$status" -eq 3 ] || fail "client exited with $status instead of waiting on the message"
stop_server

# A Google Play player outside Iran reaches the menu once in English, then finds the server in maintenance.
start_server "$server_bin" --country Germany --country-code DE
run_client --headless --data-dir "$work/abroad" --exit-after 30 --market GooglePlayStore --autoplay \
  --exit-on-screen MainMenu
[ "$status" -eq 0 ] || fail "the first session did not reach the menu (exit $status)"
stop_server
start_server "$server_bin" "${maintenance[@]}"
run_client --headless --data-dir "$work/abroad" --exit-after 6 --market GooglePlayStore
grep -qxF "[trace] maintenance Back at noon" "$work/client.log" || fail "no English maintenance message"
refuse "Connected to Server"
echo "maintenance: ok"
