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

run_client --headless --data-dir "$work/client" --exit-after 200 --autoplay --matches 2
[ "$status" -eq 0 ] || fail "client exited with $status"
expect_count 1 "Autoplay pressed the tutorial's next button"
expect_count 2 "[trace] screen Game"
expect_count 2 "[trace] result "
expect_count 3 "[trace] screen MainMenu"
echo "autoplay, two matches: ok"
