#!/usr/bin/env bash
# The sound of a whole windowed session, recorded through SDL's disk audio driver against the reference
# server on loopback: the loading screen, the main menu with its first-run tutorial, a match played by the
# bot and back. No sample of the recording may reach full scale, and the session must be heard (music and
# effects at their levels, not turned down to escape clipping). Usage: session-sound.sh SERVER_BIN CLIENT_BIN
set -euo pipefail
server_bin=$1
client_bin=$2
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed (scripts/bootstrap installs it); skipping"
  exit 0
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/serve.sh"
start_server "$server_bin" --match-seconds 30

client_cmd=(xvfb-run -a -s '-screen 0 1024x1280x24' "${client_cmd[@]}")
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/session.raw" run_client --data-dir "$work/client" --exit-after 150 \
  --autoplay --matches 1
if [ "$status" -ne 0 ] || ! grep -qF "[trace] result " "$work/client.log"; then
  echo "client exited with $status"; tail -n 40 "$work/client.log"; exit 1
fi

# The output line names the rate, channels and sample format the device was opened with.
output=$(grep -F "audio: output " "$work/client.log" | head -n 1 || true)
rate=$(echo "$output" | sed -n 's/.*output \([0-9]*\) Hz.*/\1/p')
channels=$(echo "$output" | sed -n 's/.* \([0-9]*\) channels.*/\1/p')
format=s16
case "$output" in *"32-bit float"*) format=f32 ;; esac
if [ ! -s "$work/session.raw" ]; then
  echo "nothing was recorded"; grep -F "audio:" "$work/client.log"; exit 1
fi
counted=$(python3 "$here/count-clipped.py" "$work/session.raw" "$format" "${channels:-2}" "${rate:-44100}")
echo "session sound ($format): $counted"
read -r _ seconds _ _ _ clipped _ peak <<<"$counted"
# About a minute of loading, menu and match; a recording of a few seconds means the device fell silent.
awk -v s="$seconds" 'BEGIN { exit !(s >= 30) }' || { echo "only $seconds s were recorded"; exit 1; }
[ "$clipped" -eq 0 ] || { echo "$clipped clipped samples"; exit 1; }
# The music alone reaches about -7 dBFS at the mixer's "on" level and the menu's effects -3 dBFS.
awk -v p="$peak" 'BEGIN { exit !(p >= 0.4) }' || { echo "the session is too quiet: peak $peak"; exit 1; }
echo "session sound: ok"
