# Sourced by the end-to-end scripts: a scratch folder, and the reference server on loopback with ephemeral
# ports, stopped and cleaned away when the script exits. Sets work, http_port and game_port.
# start_server SERVER_BIN [EXTRA SERVER FLAGS...]; stop_server stops it (a later start_server starts anew).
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
}

stop_server() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=
}
