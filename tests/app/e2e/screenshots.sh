#!/usr/bin/env bash
# The client in a real window under Xvfb against the reference server, once per screen and language: the
# loading screen, the lobby, the booster collection, the wheel of fortune, the leaderboard, a match in
# progress and the result window, in English and in Farsi. Each picture must be neither blank nor a single
# colour and unlike the other screens' pictures; each Farsi picture must hold right-to-left text and no
# English one may. The pictures stay in OUT_DIR (the build directory) for people to look at.
# Usage: screenshots.sh SERVER_BIN CLIENT_BIN OUT_DIR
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
# Short matches against the computer player, so that a result window comes soon.
start_server "$server_bin" --match-seconds 20 --bot-after 0
mkdir -p "$out"

# shot NAME LANG ARGS...: one run of the client that saves "$out/NAME-LANG.png" and exits.
shot() {
  local name=$1 lang=$2
  shift 2
  local file="$out/$name-$lang.png" log="$work/$name-$lang.log" status=0
  rm -f "$file"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1280x24' \
    "${client_cmd[@]}" --data-dir "$work/client-$lang" --exit-after 90 --language "$lang" \
    --screenshot "$file" --exit-after-screenshot "$@" >"$log" 2>&1 || status=$?
  local saved
  saved=$(grep -F "screenshot: saved $file" "$log" || true)
  if [ "$status" -ne 0 ] || [ -z "$saved" ] || [ ! -s "$file" ]; then
    echo "FAIL $name/$lang: client exited with $status without the picture"; tail -n 30 "$log"; exit 1
  fi
  grep -F "script: no button" "$log" && { echo "FAIL $name/$lang: a scripted press found no button"; exit 1; }
  # "(N labels, M right to left)"
  local rtl
  rtl=$(sed -n 's/.*labels, \([0-9]*\) right to left).*/\1/p' <<<"$saved")
  if [ "$lang" = Farsi ] && [ "${rtl:-0}" -eq 0 ]; then
    echo "FAIL $name/$lang: no right-to-left text in the picture"; exit 1
  fi
  if [ "$lang" = English ] && [ "${rtl:-0}" -ne 0 ]; then
    echo "FAIL $name/$lang: $rtl right-to-left labels in the English picture"; exit 1
  fi
  echo "$name/$lang: $saved"
  pictures+=("$name/$lang=$file")
}

pictures=()
for lang in English Farsi; do
  shot loading "$lang" --screenshot-at 0.5
  shot lobby "$lang" --after "screen MainMenu" --screenshot-at 2
  shot boosters "$lang" --after "screen MainMenu" --press "Lobby/PlayButton@1" --screenshot-at 2.5
  shot wheel "$lang" --after "screen MainMenu" --press "Footer/Bar/Team@0.8" \
    --press "WheelOfFortuneSection/Button@1.8" --screenshot-at 3
  shot leaderboard "$lang" --after "screen MainMenu" --press "Footer/Bar/Ranks@0.8" --screenshot-at 3
  shot match "$lang" --autoplay --after "screen Game" --screenshot-at 9
  shot result "$lang" --autoplay --after "result " --screenshot-at 1
done

python3 "$here/check-screenshots.py" "${pictures[@]}"
echo "screenshots: ok (in $out)"
