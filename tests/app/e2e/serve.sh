# shellcheck shell=bash
# Sourced by the end-to-end scripts: a scratch folder; the reference server on loopback with ephemeral
# ports, stopped and cleaned away when the script exits; the client's command line aimed at that server;
# and the checks that read the client's output in $work/client.log.
#
# start_server SERVER_BIN [EXTRA SERVER FLAGS...] sets work, http_port and game_port, and client_cmd when the
# script has set client_bin before sourcing this file. stop_server stops the server (a later start_server
# starts anew).
work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {
  local bin=$1
  shift
  rm -f "$work/ports"
  "$bin" --bind 127.0.0.1 --port 0 --http-port 0 --db "$work/server.sqlite" --ports-file "$work/ports" "$@" \
    >>"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$work/ports" ] && break
    sleep 0.05
  done
  if [ ! -s "$work/ports" ]; then
    echo "server did not start:"; cat "$work/server.log"; exit 1
  fi
  http_port=$(awk '$1 == "http" { print $2 }' "$work/ports")
  game_port=$(awk '$1 == "game" { print $2 }' "$work/ports")
  if [ -n "${client_bin:-}" ]; then point_client; fi
}

stop_server() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=
}

# point_client [SERVER_LIST_URL...]: sets client_cmd to the client's command line aimed at the server on
# loopback, with trace lines: the server's own list (or the lists given instead, tried in that order), the
# fallback address, the geo-IP service and the only address the internet check probes. A script adds its own
# flags after "${client_cmd[@]}"; start_server calls this with no lists.
point_client() {
  local lists=("$@") url
  if [ ${#lists[@]} -eq 0 ]; then lists=("http://127.0.0.1:$http_port/AppServer/Quillmere/index.php"); fi
  client_cmd=("$client_bin" --trace)
  for url in "${lists[@]}"; do client_cmd+=(--server-list "$url"); done
  client_cmd+=(--fallback-server "127.0.0.1:$game_port" --geoip-url "http://127.0.0.1:$http_port"
    --ping-targets 127.0.0.1)
}

# run_client [FLAGS...]: the client with FLAGS run to its end, its output in $work/client.log; sets status to
# its exit code.
run_client() {
  status=0
  "${client_cmd[@]}" "$@" >"$work/client.log" 2>&1 || status=$?
}

# The checks of one run: each failure names what was wrong, shows the ends of both logs and ends the script.
show() {
  echo "---- client ----"; tail -n 80 "$work/client.log"
  echo "---- server ----"; tail -n 30 "$work/server.log"
}
fail() { echo "$1"; show; exit 1; }
expect() { grep -qF -- "$1" "$work/client.log" || fail "missing from the client's output: $1"; }
refuse() { ! grep -qF -- "$1" "$work/client.log" || fail "unexpected in the client's output: $1"; }
expect_count() { # N TEXT: at least N lines of the client's output hold TEXT.
  local found
  found=$(grep -cF -- "$2" "$work/client.log" || true)
  [ "$found" -ge "$1" ] || fail "expected at least $1 of: $2 (found $found)"
}
line_of() { grep -nF -- "$1" "$work/client.log" | head -n 1 | cut -d: -f1; }

# wait_for_line TEXT: waits (at most a minute) until the client's output holds TEXT, and fails if it does not.
wait_for_line() {
  for _ in $(seq 1 600); do
    grep -qF -- "$1" "$work/client.log" && return 0
    sleep 0.1
  done
  fail "missing from the client's output: $1"
}

# kill_and_restart_server SERVER_BIN [EXTRA SERVER FLAGS...]: kills the server (SIGKILL) and starts it again a
# second later on the same ports and database, as a crash and a quick restart would.
kill_and_restart_server() {
  local bin=$1
  shift
  kill -9 "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=
  sleep 1
  "$bin" --bind 127.0.0.1 --port "$game_port" --http-port "$http_port" --db "$work/server.sqlite" "$@" \
    >>"$work/server.log" 2>&1 &
  server_pid=$!
}

# replay_matches RECORDING RECORDED_LOG: replays the recording headless, with no server, into $work/replay.log,
# and ends the script unless the replay exits 0 and prints the recorded session's trace lines.
replay_matches() {
  local replay_status=0
  "$client_bin" --headless --replay "$1" >"$work/replay.log" 2>&1 || replay_status=$?
  if [ "$replay_status" -ne 0 ]; then
    echo "the replay exited with $replay_status"; tail -n 40 "$work/replay.log"; exit 1
  fi
  grep -F "[trace]" "$2" >"$work/recorded.trace"
  grep -F "[trace]" "$work/replay.log" >"$work/replayed.trace"
  if ! diff -u "$work/recorded.trace" "$work/replayed.trace"; then
    echo "the replay's trace lines differ from the session's"; exit 1
  fi
}
