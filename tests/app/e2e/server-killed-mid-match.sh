#!/usr/bin/env bash
# The server killed (SIGKILL) in the middle of a match and started again within five seconds on the same
# ports and database: the client shows the connection-lost indicator, reconnects, asks PlayerBackRequest
# for the match and, since a restarted server holds no running match, returns to the menu; the coins and
# trophies it shows there are what the server committed. Usage: server-killed-mid-match.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
start_server "$server_bin" --match-seconds 30 --bot-after 1

"${client_cmd[@]}" --headless --autoplay --matches 1 --data-dir "$work/client" --exit-after 90 \
  >"$work/client.log" 2>&1 &
client=$!
wait_for_line "[trace] screen Game"
sleep 4
kill_and_restart_server "$server_bin" --match-seconds 30 --bot-after 1

status=0
wait "$client" || status=$?
[ "$status" -eq 0 ] || fail "client exited with $status"
expect "[trace] connection-lost on"
expect "[trace] connection-lost off"
expect "ServerConnection >>> Sending this request:ReconnectRequest"
expect "ServerConnection >>> Sending this request:PlayerBackRequest"
expect "GameplayNetwork: the server holds no match for this player any more; back to the menu"
expect_count 2 "[trace] screen MainMenu"

# What the client keeps of the account matches what the server committed.
committed=$(sqlite3 "$work/server.sqlite" "SELECT coins || ' ' || trophies FROM players ORDER BY id LIMIT 1")
shown=$(sqlite3 "$work/client/preferences.sqlite3" \
  "SELECT (SELECT value FROM prefs WHERE key = 'Coin') || ' ' || (SELECT value FROM prefs WHERE key = 'Trophy')")
[ "$committed" = "$shown" ] || fail "the client keeps coins and trophies '$shown', the server committed '$committed'"
echo "server killed mid-match: ok"
