#!/usr/bin/env bash
# Measures the window client beside the minimal SDL2 window under Xvfb: the time from start to the first
# frame drawn (median of several starts, the two programs taking turns run by run so that a change in the
# machine's load falls on both alike), resident memory (the minimal window after its frame; the client two
# seconds after the main menu has loaded), and a whole windowed session played by the bot (start, the main
# menu, two matches and back to the menu): the frame work of a match (median and 99th percentile) and the
# session's longest frame after the very first. Usage: bench/engine/sdl/measure-window.sh [BUILD_DIR [RUNS]]
# (default build/release and 5; build it first). Prints one line per figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
if [ -z "${MEASURE_UNDER_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (scripts/bootstrap installs it)"; exit 1; }
  MEASURE_UNDER_XVFB=1 exec xvfb-run -a -s '-screen 0 1024x1280x24' "$0" "$build" "${2:-5}"
fi
export SDL_AUDIODRIVER=dummy
minimal=$build/bench/engine/sdl/quillmere-minimal-window
client_bin=$build/app/quillmere
. "$root/tests/app/e2e/serve.sh"
start_server "$build/app/quillmere-server" --match-seconds 30 --bot-after 0

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

runs=${2:-5}
: >"$work/minimal-start"
: >"$work/client-start"
: >"$work/client-rss"
for k in $(seq 1 "$runs"); do
  started=$(now_ms)
  "$minimal" >"$work/minimal.out"
  echo $(( $(awk '/first-frame-epoch-ms/ { print $2 }' "$work/minimal.out") - started )) >>"$work/minimal-start"

  log=$work/client-$k.log
  started=$(now_ms)
  "${client_cmd[@]}" --data-dir "$work/client-$k" --exit-after 30 >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do grep -qF "[trace] screen MainMenu" "$log" && break; sleep 0.05; done
  sleep 2
  awk '/VmRSS/ { print $2 }' "/proc/$pid/status" >>"$work/client-rss"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $(( $(sed -n 's/.*first frame drawn at epoch ms \([0-9]*\).*/\1/p' "$log") - started )) >>"$work/client-start"
done
minimal_rss=$(awk '/rss-kb/ { print $2 }' "$work/minimal.out")

"${client_cmd[@]}" --data-dir "$work/client-match" --autoplay --matches 2 --exit-after 200 >"$work/session.log" 2>&1
frames=$(grep -F "window: frame work on Game" "$work/session.log" | tail -n 1 | sed 's/.*window: //')
session=$(grep -F "window: session of" "$work/session.log" | tail -n 1 | sed 's/.*window: //')

m_start=$(median <"$work/minimal-start")
c_start=$(median <"$work/client-start")
c_rss=$(median <"$work/client-rss")
echo "minimal window: start to first frame ${m_start} ms (median of $runs), resident ${minimal_rss} kB"
echo "client:         start to first frame ${c_start} ms (median of $runs), resident at the main menu ${c_rss} kB (median)"
awk -v c="$c_start" -v m="$m_start" -v cr="$c_rss" -v mr="$minimal_rss" \
  'BEGIN { printf "ratios:         start %.2fx (goal <= 2), memory %.2fx (goal <= 3)\n", c / m, cr / mr }'
# Each client start against the minimal window's start of the same turn.
paste "$work/client-start" "$work/minimal-start" | awk '{ printf "%.4f\n", $1 / $2 }' | sort -n >"$work/pair-ratios"
awk '{ v[NR] = $1 } END { printf "pairs:          start ratio %.2fx median of %d interleaved pairs, %.2f-%.2fx\n", v[int((NR + 1) / 2)], NR, v[1], v[NR] }' \
  "$work/pair-ratios"
echo "match:          ${frames:-no frame summary (did the match run?)}"
echo "session:        ${session:-no session summary (did the session end?)} (goal: longest <= 16.7 ms)"
grep -F "window: frame work on" "$work/session.log" | sed 's/.*window: /                /'
