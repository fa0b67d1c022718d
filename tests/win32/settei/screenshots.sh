#!/usr/bin/env bash
# Runs the settings dialog tests and takes a screenshot of the desktop each time a test says
# it is ready for one (a "NAME.ready" file); the pictures land in OUT_DIR as NAME.png.
#   screenshots.sh TEST_PROGRAM.exe OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=$1
out=$2
mkdir -p "$out"

if [ -z "${DISPLAY:-}" ]; then
  source "$root/scripts/xvfb.sh"
  start_private_xvfb
  trap stop_private_xvfb EXIT
fi

work=$(mktemp -d)
export PELIMO_SETTEI_SHOTS="Z:${work//\//\\}"
(
  while true; do
    for ready in "$work"/*.ready; do
      [ -e "$ready" ] || continue
      name=$(basename "$ready" .ready)
      sleep 0.5  # let the page finish painting
      import -window root -display "$DISPLAY" "$out/$name.png" && echo "screenshot: $out/$name.png"
      rm -f "$ready"
      touch "$work/$name.done"
    done
    sleep 0.1
  done
) &
watcher=$!
status=0
"$root/scripts/wine-run.sh" "$exe" --gtest_color=no \
  --gtest_filter='SetteiTest.LoadThenOk*:SetteiTest.TreeShows*:PasswordPrompt.*:SetteiPages.Screenshots:SetteiPages.MailProgram*' || status=$?
kill "$watcher" 2>/dev/null || true
wait "$watcher" 2>/dev/null || true
rm -rf "$work"
exit $status
