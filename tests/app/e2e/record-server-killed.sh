#!/usr/bin/env bash
# End to end on loopback: a session recorded while the server is killed (SIGKILL) in the middle of a match
# and started again; the client loses the connection, reconnects, learns that the match is gone and returns
# to the menu. Its recording replays with no server at all to the same end: the same requests (the replay
# checks them itself), the same trace lines and screens, exit 0. Usage: record-server-killed.sh SERVER_BIN
# CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
start_server "$server_bin" --match-seconds 30 --bot-after 1

recording="$work/session.rec"
"${client_cmd[@]}" --headless --autoplay --matches 1 --data-dir "$work/client" --exit-after 90 \
  --record "$recording" >"$work/client.log" 2>&1 &
client=$!
wait_for_line "[trace] screen Game"
sleep 3
kill_and_restart_server "$server_bin" --match-seconds 30 --bot-after 1

status=0
wait "$client" || status=$?
[ "$status" -eq 0 ] || fail "the recorded session exited with $status"
expect "[trace] connection-lost on"
expect "ServerConnection >>> Sending this request:ReconnectRequest"
expect "GameplayNetwork: the server holds no match for this player any more; back to the menu"
stop_server

replay_matches "$recording" "$work/client.log"
grep -qF "[trace] connection-lost off" "$work/replayed.trace" || { echo "the replay did not reconnect"; exit 1; }
grep -F "GameplayNetwork: the server holds no match" "$work/replay.log" >/dev/null ||
  { echo "the replay did not end the match as the session did"; exit 1; }
echo "record with the server killed, replay: ok ($(stat -c %s "$recording") bytes)"
