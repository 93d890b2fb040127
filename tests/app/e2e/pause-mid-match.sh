#!/usr/bin/env bash
# A pause and resume of the application in the middle of a match, as the platform reports them when the game
# goes to the background and comes back: exactly one PlayerBackRequest, the board rebuilt from the server's
# answer, and the match played to its end. Usage: pause-mid-match.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
start_server "$server_bin" --match-seconds 40 --bot-after 1

run_client --headless --autoplay --matches 1 --data-dir "$work/client" --exit-after 120 --pause-at 16 --pause-for 3
[ "$status" -eq 0 ] || fail "client exited with $status"

# The pause fell inside the match: after the Game screen, before the result.
pause_line=$(line_of "[>] OnApplication-Pause:True")
game_line=$(line_of "[trace] screen Game")
result_line=$(line_of "[trace] result ")
[ -n "$pause_line" ] && [ -n "$game_line" ] && [ -n "$result_line" ] || fail "no pause, match or result"
[ "$game_line" -lt "$pause_line" ] && [ "$pause_line" -lt "$result_line" ] || fail "the pause was not inside the match"
expect "[>] OnApplication-Pause:False"
[ "$(grep -cF "Sending this request:PlayerBackRequest" "$work/client.log")" -eq 1 ] ||
  fail "expected exactly one PlayerBackRequest"
expect ">>>>>>>>>> side:Down Position:"
expect ">>>>>>>>>> side:Up Position:"
echo "pause mid-match: ok"
