#!/usr/bin/env bash
# End-to-end run of the release folder's setup.exe in a fresh Wine prefix: install Pelimo
# through the wizard, see it start on the taskbar, remove it again. Screenshots of the
# wizard's pages and the removal are taken when the test asks for them.
#   e2e.sh TEST_PROGRAM.exe RELEASE_FOLDER [SCREENSHOT_PREFIX]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=$1
release=$2
shots=${3:-$(dirname "$exe")/setup_e2e}

work=$(mktemp -d)
own_display=""
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$work/prefix" wineserver -w >/dev/null 2>&1 || true
  [ -n "$own_display" ] && stop_private_xvfb || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  source "$root/scripts/xvfb.sh"
  start_private_xvfb
  own_display=1
fi

# A prefix nobody has installed into, and a copy of the folder a user downloads.
export PELIMO_WINEPREFIX="$work/prefix"
cp -r "$release" "$work/download"
mkdir -p "$work/shots"
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
export PELIMO_SETUP_RELEASE="$(windows_path "$work/download")\\"
export PELIMO_E2E_SHOTS="$(windows_path "$work/shots")\\"

(
  while :; do
    for ready in "$work"/shots/*.ready; do
      [ -e "$ready" ] || continue
      name=$(basename "$ready" .ready)
      import -window root -display "$DISPLAY" "${shots}_$name.png" && echo "screenshot: ${shots}_$name.png"
      rm -f "$ready"
      touch "$work/shots/$name.done"
    done
    sleep 0.1
  done
) &
watcher=$!

status=0
"$root/scripts/wine-run.sh" "$exe" --gtest_color=no --gtest_filter='SetupEndToEnd.*' || status=$?
kill "$watcher" 2>/dev/null || true
wait "$watcher" 2>/dev/null || true
exit $status
