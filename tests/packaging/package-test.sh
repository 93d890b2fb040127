#!/usr/bin/env bash
# The Debian packages as a player gets them: both unpacked into a scratch root, the desktop entry and the
# AppStream metainfo validated, lintian without an error, and the installed quillmere-play run headless from
# another working directory with a fresh XDG_DATA_HOME until the bot has played a match.
# Usage: package-test.sh FOLDER_WITH_THE_DEBS
set -euo pipefail
debs=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'pkill -KILL -f -- "$work/" 2>/dev/null || true; rm -rf "$work"' EXIT
checks=0

fail() {
  echo "packages: $1"
  [ -f "$work/play.log" ] && { echo "---- play ----"; tail -n 40 "$work/play.log"; }
  [ -f "$work/xdg/quillmere/server/server.log" ] && { echo "---- server ----"; tail -n 20 "$work/xdg/quillmere/server/server.log"; }
  exit 1
}
passed() {
  checks=$((checks + 1))
  echo "packages: $1: ok"
}

client_deb=$(ls "$debs"/quillmere_*.deb)
server_deb=$(ls "$debs"/quillmere-server_*.deb)
root=$work/root
mkdir -p "$root"
dpkg -x "$client_deb" "$root"
dpkg -x "$server_deb" "$root"
passed "unpacked $(basename "$client_deb") and $(basename "$server_deb")"

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "the desktop entry is not valid"
passed "desktop-file-validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "the AppStream metainfo is not valid"; }
passed "appstreamcli validate"
lintian --fail-on error --tag-display-limit 0 "$client_deb" "$server_deb" 2>&1 | grep -v "root privileges" ||
  true
lintian --fail-on error "$client_deb" "$server_deb" >/dev/null 2>&1 || fail "lintian reports errors"
passed "lintian, no error"

for size in 48x48 128x128 256x256; do
  icon=$root/usr/share/icons/hicolor/$size/apps/org.quillmere.Quillmere.png
  file "$icon" | grep -qF "PNG image data, ${size/x/ x }" || fail "no $size icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/org.quillmere.Quillmere.svg" ] || fail "no scalable icon"
for page in quillmere quillmere-play quillmere-server quillmere-server-load; do
  [ -s "$root/usr/share/man/man6/$page.6.gz" ] || fail "no manual page for $page"
done
passed "icons and manual pages"

mkdir -p "$work/elsewhere" "$work/xdg"
cd "$work/elsewhere"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/xdg" QUILLMERE_PLAY_SERVER_ARGS="--match-seconds 10 --bot-after 0" \
  "$root/usr/games/quillmere-play" --headless --autoplay --matches 1 --exit-after 150 >"$work/play.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installed launcher exited with $status"
grep -qF "Assets from $root/usr/share/quillmere" "$work/play.log" || fail "the installed game did not read its installed assets"
grep -qF "Autoplay finished match 1" "$work/play.log" || fail "the bot did not finish its match"
[ -s "$work/xdg/quillmere/server/server.sqlite3" ] || fail "no database under XDG_DATA_HOME/quillmere/server"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files were left in the working directory"
passed "the installed quillmere-play played a match"

echo "packages: all $checks checks passed"
