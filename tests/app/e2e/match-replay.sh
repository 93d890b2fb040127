#!/usr/bin/env bash
# A kept match played again in a real window under Xvfb: the bot plays one short match against the reference
# server, the result window's "Replay" button is pressed, and the kept match plays on the match screen to its
# result and back to the main menu, with no match request sent. Pictures of the replay's start and end are
# saved in OUT_DIR (the build directory) and checked as every screenshot is.
# Usage: match-replay.sh SERVER_BIN CLIENT_BIN OUT_DIR
set -euo pipefail
server_bin=$1
client_bin=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed (scripts/bootstrap installs it); skipping"
  exit 0
fi
. "$here/serve.sh"
start_server "$server_bin" --match-seconds 12 --bot-after 0
mkdir -p "$out"
rm -f "$out/replay-start.png" "$out/replay-end.png"

status=0
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1280x24' \
  "${client_cmd[@]}" --data-dir "$work/client" --exit-after 120 --language English --autoplay --matches 1 \
  --after "result " --press "EndGameWindow/Window/ReplayButton@1" \
  --screenshot-on "replay start@3=$out/replay-start.png" --screenshot-on "replay end@1.5=$out/replay-end.png" \
  >"$work/client.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "client exited with $status"

expect "script: pressed EndGameWindow/Window/ReplayButton"
expect "[trace] replay start"
expect "[trace] replay end"
expect "screenshot: saved $out/replay-start.png"
expect "screenshot: saved $out/replay-end.png"
# The match's result, once live and once replayed, and the menu after the replay.
expect_count 2 "[trace] result "
[ "$(grep -F "[trace] result " "$work/client.log" | sort -u | wc -l)" -eq 1 ] || fail "the replay ended with another result"
start=$(line_of "[trace] replay start")
end=$(line_of "[trace] replay end")
tail -n +"$end" "$work/client.log" | grep -qF "[trace] screen MainMenu" || fail "the replay did not end on the menu"
# Nothing of the replay went to the server: no match request followed the replay's start.
tail -n +"$start" "$work/client.log" | head -n $((end - start)) |
  grep -E "Sending this request:(FindMatch|MovePawn|UseNuke|UseBooster|Resign|PlayerBack)" &&
  fail "the replay sent a match request"

kept=$(ls "$work/client/replays/"match-*.qmr)
echo "kept match: $kept ($(stat -c %s "$kept") bytes)"
python3 "$here/check-screenshots.py" "replay-start/English=$out/replay-start.png" "replay-end/English=$out/replay-end.png"
echo "match replay: ok"
