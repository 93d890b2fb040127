#!/usr/bin/env bash
# End to end on loopback: the reference server, then the headless client through discovery (server list,
# probes), authentication and the switch to the main menu. Usage: loading-to-menu.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
. "$(dirname "$0")/serve.sh"
start_server "$server_bin"

run_client --headless --data-dir "$work/client" --exit-after 40 --exit-on-screen MainMenu
expect "[trace] screen Loading"
expect "Sending request to get IPs from this link: http://127.0.0.1:$http_port/AppServer/Quillmere/index.php?version="
expect "ServerIPConnection Ping Successfully"
expect "[trace] status connecting... 20"
expect "[trace] status connected 40"
expect "[trace] status authenticating... 60"
expect "[trace] status authenticated 100"
expect "[trace] screen MainMenu"
[ "$status" -eq 0 ] || fail "client exited with $status"
echo "loading to menu: ok"
