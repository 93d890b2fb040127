#!/usr/bin/env bash
# Whole sessions end to end, one match each, played by the headless bot against the reference server:
#   1. a Google Play build outside Iran: the geo-IP lookup, the privacy policy accepted, English, a match;
#   2. a Google Play build whose first geo-IP lookup fails: Farsi, and the session still completes;
#   3. the first account again (same data directory): no tutorial this time, straight into a match.
# Usage: sessions.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"

fail() {
  echo "$1"
  echo "---- client ----"; tail -n 80 "$work/client.log"
  echo "---- server ----"; tail -n 30 "$work/server.log"
  exit 1
}
expect() { grep -qF -- "$1" "$work/client.log" || fail "missing from the client's output: $1"; }
refuse() { ! grep -qF -- "$1" "$work/client.log" || fail "unexpected in the client's output: $1"; }
stored_language() {
  sqlite3 "$1/preferences.sqlite3" "SELECT value FROM prefs WHERE key = 'Language'"
}
play_one_match() { # DATA_DIR [FLAGS...]
  local data=$1
  shift
  local status=0
  "$client_bin" --headless --trace --autoplay --matches 1 --data-dir "$data" --exit-after 120 \
    --server-list "http://127.0.0.1:$http_port/AppServer/Quillmere/index.php" \
    --fallback-server "127.0.0.1:$game_port" --geoip-url "http://127.0.0.1:$http_port" \
    --ping-targets 127.0.0.1 "$@" >"$work/client.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "client exited with $status"
  expect "[trace] screen Game"
  expect "[trace] result "
}

# 1. Google Play, outside Iran.
start_server "$server_bin" --match-seconds 12 --bot-after 1 --country Germany --country-code DE
play_one_match "$work/abroad" --market GooglePlayStore
expect "Getting Geo Data..."
expect "Player is in Germany"
expect "Autoplay pressed Canvas/PolicyPopup/Window/AcceptButton"
expect "Autoplay pressed the tutorial's next button"
[ "$(stored_language "$work/abroad")" = "English" ] || fail "the language is not English"
stop_server

# 2. Google Play, the first lookup fails.
start_server "$server_bin" --match-seconds 12 --bot-after 1 --geoip-fail
play_one_match "$work/nowhere" --market GooglePlayStore
expect "Getting Geo Data..."
expect "Unsuccessful geo data request: "
[ "$(stored_language "$work/nowhere")" = "Farsi" ] || fail "the language is not Farsi"
stop_server

# 3. The first account comes back.
start_server "$server_bin" --match-seconds 12 --bot-after 1 --country Germany --country-code DE
play_one_match "$work/abroad" --market GooglePlayStore
refuse "Autoplay pressed the tutorial's next button"
refuse "Autoplay pressed Canvas/PolicyPopup/Window/AcceptButton"
echo "sessions: ok"
