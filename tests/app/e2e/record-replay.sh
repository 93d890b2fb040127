#!/usr/bin/env bash
# End to end on loopback: a whole session from a fresh data directory (loading, the first-run tutorial, two
# matches, with a trip to the background in between, the menu) played by the headless client's bot is
# recorded against the reference server, then replayed with the server gone: the replay sends the same
# requests (it checks them itself), prints the same trace lines and screens, goes to the background and back
# where the session did, and exits 0.
# A recording cut short, one with a changed byte and one of another format version are refused with exit 2.
# Usage: record-replay.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
# Short matches keep the test's time down; two of them and the tutorial fit well inside a minute.
start_server "$server_bin" --match-seconds 12 --bot-after 0

recording="$work/session.rec"
run_client --headless --data-dir "$work/client" --exit-after 150 --autoplay --matches 2 --record "$recording" \
  --pause-at 14 --pause-for 2
[ "$status" -eq 0 ] || fail "the recorded session exited with $status"
expect_count 1 "Autoplay pressed the tutorial's next button"
expect_count 2 "[trace] screen Game"
expect_count 2 "[trace] result "
expect "[>] OnApplication-Pause:True"
expect "[>] OnApplication-Pause:False"
cp "$work/client.log" "$work/recorded.log"
stop_server

# The replay: no server, no data directory of the recorded run.
replay_matches "$recording" "$work/recorded.log"
# The bot's own moves follow from the same inputs, and the game hears of the background where it did.
grep -F -e "Autoplay pressed" -e "OnApplication-Pause" "$work/recorded.log" >"$work/recorded.presses"
grep -F -e "Autoplay pressed" -e "OnApplication-Pause" "$work/replay.log" >"$work/replayed.presses"
diff -u "$work/recorded.presses" "$work/replayed.presses" || { echo "the bot pressed other buttons"; exit 1; }

# Bad files: each is refused with exit 2 and a line that says what is wrong with it.
size=$(stat -c %s "$recording")
head -c $((size / 2)) "$recording" >"$work/cut.rec"
cp "$recording" "$work/changed.rec"
at=$((size / 3))
old=$(od -An -tu1 -j "$at" -N1 "$recording" | tr -d ' ')
printf "\\x$(printf %02x $((255 - old)))" | dd of="$work/changed.rec" bs=1 seek="$at" conv=notrunc status=none
cmp -s "$recording" "$work/changed.rec" && { echo "the changed copy did not change"; exit 1; }
cp "$recording" "$work/version.rec"
printf '\x63' | dd of="$work/version.rec" bs=1 seek=4 conv=notrunc status=none
head -c 4 "$recording" >"$work/header.rec"
printf 'not a recording at all' >"$work/text.rec"
# A changed length byte reads as an entry running past the end, any other changed byte as a damaged entry.
for case in "cut:cut short" "changed:is damaged|is cut short inside" "version:recorded in format 99" \
            "header:not a session recording" "text:not a session recording" "missing:cannot be read"; do
  name=${case%%:*}
  message=${case#*:}
  bad_status=0
  "$client_bin" --headless --replay "$work/$name.rec" >"$work/$name.log" 2>&1 || bad_status=$?
  [ "$bad_status" -eq 2 ] || { echo "$name: exit $bad_status, not 2"; tail -n 20 "$work/$name.log"; exit 1; }
  grep -qE -- "$message" "$work/$name.log" || { echo "$name: no line saying '$message'"; cat "$work/$name.log"; exit 1; }
done
echo "record and replay: ok ($size bytes)"
