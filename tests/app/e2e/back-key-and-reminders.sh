#!/usr/bin/env bash
# End to end on loopback: the headless client against the reference server, with the back key pressed while
# the loading screen shows. The screen asks whether to quit (and goes on loading while the question is
# open); once the main menu has loaded, the two come-back reminders are scheduled in the data directory's
# notifications.json. Usage: back-key-and-reminders.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
start_server "$server_bin"

run_client --headless --data-dir "$work/client" --exit-after 40 --back-key-at 0.2 --exit-on-screen MainMenu
if [ "$status" -ne 0 ]; then fail "client exited with $status"; fi
loading=$(line_of "[trace] screen Loading")
question=$(line_of "[trace] dialog dialog_popup_quit_game")
menu=$(line_of "[trace] screen MainMenu")
[ -n "$loading" ] || fail "the loading screen never loaded"
[ -n "$question" ] || fail "the back key on the loading screen did not ask whether to quit"
[ -n "$menu" ] || fail "the main menu never loaded"
if [ "$question" -lt "$loading" ] || [ "$question" -gt "$menu" ]; then
  fail "the quit question was not asked on the loading screen"
fi

schedule="$work/client/notifications.json"
[ -s "$schedule" ] || fail "no $schedule after the main menu loaded"
for id in 24 25; do
  grep -qE "\"id\": *$id\b" "$schedule" || fail "reminder $id is not scheduled: $(cat "$schedule")"
done
echo "back key and reminders: ok"
