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

stored_language() {
  sqlite3 "$1/preferences.sqlite3" "SELECT value FROM prefs WHERE key = 'Language'"
}
play_one_match() { # DATA_DIR [FLAGS...]
  local data=$1
  shift
  run_client --headless --autoplay --matches 1 --data-dir "$data" --exit-after 120 "$@"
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
