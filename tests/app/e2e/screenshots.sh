#!/usr/bin/env bash
# The client in a real window under Xvfb against the reference server, once per screen and language: the
# loading screen, the lobby and its question whether to leave, the booster collection with a selected card and
# with the first-run tutorial over it, the wheel of fortune, the
# leaderboard with ten players, a match in progress, the match waiting for the local dice, the result window,
# the profile, the settings, and the matchmaking popup searching and with the opponent found, in English and in
# Farsi. Each picture must be neither blank nor a single colour and unlike the other screens' pictures; each
# Farsi picture must hold right-to-left text and no English one may; every label shown must stand out from
# what is behind it (check-screenshots.py). The pictures stay in OUT_DIR (the build directory) for people to
# look at.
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

# Ten players on the leaderboard: a headless client per player signs in once and leaves.
players=()
for player in $(seq 1 10); do
  "${client_cmd[@]}" --headless --data-dir "$work/player-$player" --exit-after 30 --exit-on-screen MainMenu \
    >"$work/player-$player.log" 2>&1 &
  players+=($!)
done
for pid in "${players[@]}"; do
  wait "$pid" || { echo "FAIL: a player did not sign in"; exit 1; }
done

# A booster card chosen and played, counted from the main menu.
select_card=(--press "Lobby/PlayButton@1" --press "Booster1@1.8")
play_card=("${select_card[@]}" --press "Booster1/PlayButton@2.3")

pictures=()
for lang in English Farsi; do
  shot loading "$lang" --screenshot-at 0.5
  shot lobby "$lang" --after "screen MainMenu" --screenshot-at 2
  shot boosters "$lang" --after "screen MainMenu" --press "Lobby/PlayButton@1" --screenshot-at 2.5
  # A first-time player's Play opens the tutorial (and marks it seen); the back key asks whether to leave.
  shot boosters+tutorial "$lang" --after "screen MainMenu" "${play_card[@]}" --screenshot-at 3
  shot lobby+quit "$lang" --after "screen MainMenu" --back-key-at 6 --screenshot-at 6
  shot wheel "$lang" --after "screen MainMenu" --press "Footer/Bar/Team@0.8" \
    --press "WheelOfFortuneSection/Button@1.8" --screenshot-at 3
  shot leaderboard "$lang" --after "screen MainMenu" --press "Footer/Bar/Ranks@0.8" --screenshot-at 3
  shot match "$lang" --autoplay --after "screen Game" --screenshot-at 9
  shot result "$lang" --autoplay --after "result " --screenshot-at 1
  # The autoplayed match has passed the first-run tutorial, so a card's Play goes straight to matchmaking.
  shot boosters+selected "$lang" --after "screen MainMenu" "${select_card[@]}" --screenshot-at 2.8
  # Play waits three seconds for a change of mind, then asks; the computer player answers at once.
  shot matchmaking+found "$lang" --after "screen MainMenu" "${play_card[@]}" --screenshot-at 6.3
  # Nobody picks: the dice wait for the local player, with their cue.
  shot match+dice "$lang" --after "screen MainMenu" "${play_card[@]}" --screenshot-at 12
  # Editing the name: the field lights up and shows its caret.
  shot profile "$lang" --after "screen MainMenu" --press "Header/Bar/Avatar@1" --press "EditButton@1.8" --screenshot-at 2.4
  shot settings "$lang" --after "screen MainMenu" --press "Header/Bar/BurgerButton@1" --press "Entries/Setting@1.8" \
    --screenshot-at 2.8
done

# A search that finds nobody for a while: a server whose computer player waits.
stop_server
start_server "$server_bin" --match-seconds 20 --bot-after 60
for lang in English Farsi; do
  shot matchmaking+searching "$lang" --after "screen MainMenu" "${play_card[@]}" --screenshot-at 7
done

python3 "$here/check-screenshots.py" "${pictures[@]}"
echo "screenshots: ok (in $out)"
