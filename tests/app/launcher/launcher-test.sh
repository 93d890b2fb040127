#!/usr/bin/env bash
# The one-machine launcher, quillmere-play, with the programs of this build beside it: it plays a match from
# another working directory with the server's database under XDG_DATA_HOME, refuses a second launch while one
# runs, stops both programs on SIGTERM and when the server dies, and says in one line why a server did not
# start. Usage: launcher-test.sh LAUNCHER SERVER_BIN CLIENT_BIN
set -euo pipefail
launcher=$1
server_bin=$2
client_bin=$3

work=$(mktemp -d)
cleanup() {
  pkill -KILL -f -- "$work/" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/bin" "$work/elsewhere"
cp "$launcher" "$work/bin/quillmere-play"
ln -s "$server_bin" "$work/bin/quillmere-server"
ln -s "$client_bin" "$work/bin/quillmere"
play=$work/bin/quillmere-play
export QUILLMERE_PLAY_SERVER_ARGS="--match-seconds 10 --bot-after 0"
unset DISPLAY WAYLAND_DISPLAY

fail() {
  echo "launcher: $1"
  for log in "$work"/*.log "$work"/xdg*/quillmere/server/server.log; do
    [ -f "$log" ] && { echo "---- $log ----"; tail -n 30 "$log"; }
  done
  exit 1
}

# Bounded: a program that is still there after 10 s was not stopped.
gone() {
  for _ in $(seq 1 100); do
    pgrep -f -- "$1" >/dev/null || return 0
    sleep 0.1
  done
  return 1
}

appears() {
  for _ in $(seq 1 100); do
    pgrep -f -- "$1" >/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Waits (bounded) for the launcher's server to have written its ports, and reads the game port.
game_port_of() {
  local ports=$1/quillmere/server/ports
  for _ in $(seq 1 100); do
    [ -s "$ports" ] && { awk '$1 == "game" { print $2 }' "$ports"; return 0; }
    sleep 0.1
  done
  return 1
}

# 1. One match, from another working directory, with a fresh data folder.
cd "$work/elsewhere"
status=0
XDG_DATA_HOME=$work/xdg1 "$play" --headless --autoplay --matches 1 --exit-after 120 >"$work/match.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "one match: exit status $status"
grep -qF "Autoplay finished match 1" "$work/match.log" || fail "one match: the bot did not finish its match"
[ -s "$work/xdg1/quillmere/server/server.sqlite3" ] || fail "one match: no database under XDG_DATA_HOME/quillmere/server"
gone "$work/xdg1/quillmere/server" || fail "one match: the server outlived the game"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "one match: files were left in the working directory"

# 2. A second launch while one runs is refused and leaves the first alone; SIGTERM then stops the first.
XDG_DATA_HOME=$work/xdg2 "$play" --headless --exit-after 60 >"$work/first.log" 2>&1 &
first=$!
game_port=$(game_port_of "$work/xdg2") || fail "second launch: the first server did not start"
status=0
XDG_DATA_HOME=$work/xdg2 "$play" --headless --exit-after 60 >"$work/second.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "second launch: exit status $status, not 1"
grep -qF "quillmere-play: Quillmere is already running for this user; close it first" "$work/second.log" ||
  fail "second launch: no clear message"
kill -0 "$first" 2>/dev/null || fail "second launch: the first one stopped"
appears "127.0.0.1:$game_port" || fail "second launch: the first game is not running"
kill -TERM "$first"
status=0
wait "$first" || status=$?
[ "$status" -eq 143 ] || fail "SIGTERM: exit status $status, not 143"
gone "$work/xdg2/quillmere/server" || fail "SIGTERM: the server is still running"
gone "127.0.0.1:$game_port" || fail "SIGTERM: the game is still running"

# 3. The server dies under the game: the launcher says so and stops the game.
XDG_DATA_HOME=$work/xdg3 "$play" --headless --exit-after 60 >"$work/crash.log" 2>&1 &
first=$!
game_port=$(game_port_of "$work/xdg3") || fail "server crash: the server did not start"
appears "127.0.0.1:$game_port" || fail "server crash: the game did not start"
pkill -KILL -f -- "--data-dir $work/xdg3/quillmere/server"
status=0
wait "$first" || status=$?
[ "$status" -eq 1 ] || fail "server crash: exit status $status, not 1"
grep -qE "^quillmere-play: the server stopped unexpectedly \(exit status [0-9]+\); see " "$work/crash.log" ||
  fail "server crash: no message"
gone "127.0.0.1:$game_port" || fail "server crash: the game is still running"

# 4. A server that cannot start is explained in one line, and the game is not started.
status=0
XDG_DATA_HOME=$work/xdg4 QUILLMERE_PLAY_SERVER_ARGS="--match-seconds 1" "$play" --headless >"$work/bad.log" 2>&1 ||
  status=$?
[ "$status" -eq 1 ] || fail "bad server: exit status $status, not 1"
[ "$(wc -l <"$work/bad.log")" -eq 1 ] || fail "bad server: more than one line"
grep -qE "^quillmere-play: the server could not start \(exit status [0-9]+\): .*match-seconds" "$work/bad.log" ||
  fail "bad server: the line does not say why"

echo "launcher: ok"
