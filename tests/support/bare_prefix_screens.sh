#!/usr/bin/env bash
# Runs Win32 tests in a Wine prefix of their own made by nothing but `wineboot -i`: no font
# replacements, so none of the faces a Japanese Windows has is installed and the system's own
# fonts have no Japanese glyphs. The tests check that the program's text still lands in a face
# with kana; the screenshots show what a user of such a system sees.
#   bare_prefix_screens.sh TESTS.exe GTEST-FILTER PREFIX-FOLDER SHOT-STEM HOLD-MS [NAME ...]
# The tests, run with PELIMO_TEST_HOLD_MS=HOLD-MS, print "[ SCREEN   ] NAME" when the window
# to show is up and hold it that long (tests/support/win32_files.h, HoldForScreenshot); each
# NAME gives SHOT-STEM_NAME.png. Passes when the tests ran and none failed.
set -euo pipefail
exe=$1
filter=$2
mkdir -p "$3" "$(dirname "$4")"
export WINEPREFIX=$(cd "$3" && pwd)  # Wine takes only an absolute prefix path
stem=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
hold=$5
shift 5
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# A display of our own first: the first Wine process of a session fixes its display.
source "$root/scripts/xvfb.sh"
start_private_xvfb
trap stop_private_xvfb EXIT
[ -d "$WINEPREFIX/drive_c" ] || wineboot -i >/dev/null 2>&1
rm -f "${stem}"_*.png
out=$(mktemp)
PELIMO_TEST_HOLD_MS=$hold wine "$exe" --gtest_filter="$filter" >"$out" 2>&1 &
test_pid=$!
# The C runtime under Wine ends its lines with CR LF.
shown() { grep -q "^\[ SCREEN   \] $1"$'\r\\?$' "$out"; }
for what in "$@"; do
  for _ in $(seq 1 300); do
    shown "$what" && break
    kill -0 "$test_pid" 2>/dev/null || break
    sleep 0.2
  done
  if shown "$what"; then
    sleep 0.5
    import -window root "${stem}_$what.png"
  fi
done
status=0
wait "$test_pid" || status=$?
cat "$out"
# A filter that matches nothing passes quietly: the tests must have run.
grep -q '^\[  PASSED  \] ' "$out" || status=1
grep -q '^\[  FAILED  \] ' "$out" && status=1
for what in "$@"; do
  [ -f "${stem}_$what.png" ] || { echo "no screenshot of $what" >&2; status=1; }
done
rm -f "$out"
exit "$status"
