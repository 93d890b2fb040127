#!/usr/bin/env bash
# The client in a real window under Xvfb against the reference server: it reaches the main menu and saves a
# screenshot of the loading screen. Usage: window-screenshot.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed (scripts/bootstrap installs it); skipping"
  exit 0
fi
. "$(dirname "$0")/serve.sh"
start_server "$server_bin"

status=0
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1024x24' \
  "${client_cmd[@]}" --data-dir "$work/client" --exit-after 40 --screenshot "$work/loading.png" --screenshot-at 0.2 \
  --exit-on-screen MainMenu >"$work/client.log" 2>&1 || status=$?

[ "$status" -eq 0 ] || fail "client exited with $status"
expect "[trace] screen MainMenu"
# A PNG signature and more than a blank frame's worth of bytes.
if [ "$(head -c 8 "$work/loading.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ] ||
   [ "$(stat -c %s "$work/loading.png")" -lt 4000 ]; then
  echo "no usable screenshot"; ls -la "$work"; exit 1
fi
echo "window screenshot: ok"
