#!/usr/bin/env bash
# End-to-end run of Pelimo.exe under Wine: a loopback Dovecot holds three Japanese messages,
# the settings point the first account at it, the first check runs right after start-up and
# the balloon lists the mail. A screenshot of the desktop is taken while the balloon shows.
#   e2e.sh TEST_PROGRAM.exe [SCREENSHOT.png]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=$1
shot=${2:-$(dirname "$exe")/mainwin_e2e.png}

if [ -z "${DISPLAY:-}" ]; then
  # The screenshot needs to know the display, so it is started here rather than by Wine.
  source "$root/scripts/xvfb.sh"
  start_private_xvfb
  trap stop_private_xvfb EXIT
fi

work=$(mktemp -d)
# Dovecot reads the mail as its own unprivileged user.
chmod 755 "$work"
fixture() { python3 "$root/tests/fixtures/dovecot/dovecot-fixture.py" "$@"; }
cleanup() {
  fixture stop --dir "$work/dovecot" --remove >/dev/null 2>&1 || true
  rm -rf "$work"
  [ -n "${PELIMO_XVFB_PID:-}" ] && stop_private_xvfb || true
}
trap cleanup EXIT
fixture start --dir "$work/dovecot" --user alice:alice-pass >/dev/null
fixture load --dir "$work/dovecot" --user alice --messages "$root/tests/fixtures/mainwin/mail" >/dev/null

windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
export PELIMO_E2E_PORTS=$(windows_path "$work/dovecot/ports.txt")
export PELIMO_E2E_SHOT=$(windows_path "$work/shot")

(
  for _ in $(seq 1 600); do
    if [ -e "$work/shot.ready" ]; then
      sleep 1  # let the balloon finish painting
      import -window root -display "$DISPLAY" "$shot" && echo "screenshot: $shot"
      touch "$work/shot"
      break
    fi
    sleep 0.1
  done
) &
watcher=$!

status=0
"$root/scripts/wine-run.sh" "$exe" --gtest_color=no --gtest_filter='ProgramTest.EndToEnd*' || status=$?
kill "$watcher" 2>/dev/null || true
wait "$watcher" 2>/dev/null || true
exit $status
