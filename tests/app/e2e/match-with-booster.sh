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

run_client --headless --data-dir "$work/client" --exit-after 150 --autoplay --matches 1
[ "$status" -eq 0 ] || fail "client exited with $status"
expect "_menuBooster.Id: $booster"
expect "<< FindMatchResponse OK"
expect "[trace] screen Game"
expect "Autoplay pressed Dice"
expect "[trace] result "
expect "Autoplay pressed close on the result window"
expect_count 2 "[trace] screen MainMenu"
# Whether the card filled depends on the dice; say so, without failing on it.
if grep -qF ">>>>>>>>>>>>BoosterClicked" "$work/client.log"; then played="played"; else played="not charged in time"; fi
echo "match with booster $booster ($played): ok"
