#!/usr/bin/env bash
# End to end on loopback: a new account that holds only booster ID (the server's testing flag) goes from the
# main menu into one match with that booster, played against the computer by the headless client's bot, and
# back to the main menu. Usage: match-with-booster.sh ID SERVER_BIN CLIENT_BIN
set -euo pipefail
booster=$1
server_bin=$2
client_bin=$3
. "$(dirname "$0")/serve.sh"
start_server "$server_bin" --match-seconds 30 --bot-after 1 --starting-boosters "$booster:3"

status=0
"$client_bin" --headless --trace --data-dir "$work/client" --exit-after 150 --autoplay --matches 1 \
  --server-list "http://127.0.0.1:$http_port/AppServer/Quillmere/index.php" \
  --fallback-server "127.0.0.1:$game_port" --geoip-url "http://127.0.0.1:$http_port" \
  --ping-targets 127.0.0.1 >"$work/client.log" 2>&1 || status=$?

show() {
  echo "---- client ----"; tail -n 80 "$work/client.log"
  echo "---- server ----"; tail -n 30 "$work/server.log"
}
expect() {
  if ! grep -qF -- "$1" "$work/client.log"; then
    echo "missing from the client's output: $1"; show; exit 1
  fi
}
if [ "$status" -ne 0 ]; then
  echo "client exited with $status"; show; exit 1
fi
expect "_menuBooster.Id: $booster"
expect "<< FindMatchResponse OK"
expect "[trace] screen Game"
expect "Autoplay pressed Dice"
expect "[trace] result "
expect "Autoplay pressed close on the result window"
if [ "$(grep -cF "[trace] screen MainMenu" "$work/client.log")" -lt 2 ]; then
  echo "the client did not come back to the main menu"; show; exit 1
fi
# Whether the card filled depends on the dice; say so, without failing on it.
if grep -qF ">>>>>>>>>>>>BoosterClicked" "$work/client.log"; then played="played"; else played="not charged in time"; fi
echo "match with booster $booster ($played): ok"
