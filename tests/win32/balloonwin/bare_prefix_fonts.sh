#!/usr/bin/env bash
# The balloon in a Wine prefix of its own made by nothing but `wineboot -i`: no font
# replacements, so no face of the Japanese Windows names is installed. The balloon's face must
# still map kana to real glyphs (the test checks it with GetGlyphIndicesW), and the screenshot
# shows the text a user of such a system would see.
#   bare_prefix_fonts.sh TESTS.exe SCREENSHOT.png
set -euo pipefail
exe=$1
shot=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
export WINEPREFIX=$(dirname "$shot")/wineprefix-bare
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# A display of our own first: the first Wine process of a session fixes its display.
source "$root/scripts/xvfb.sh"
start_private_xvfb
trap stop_private_xvfb EXIT
[ -d "$WINEPREFIX/drive_c" ] || wineboot -i >/dev/null 2>&1
rm -f "$shot"
out=$(mktemp)
PELIMO_TEST_HOLD_MS=6000 wine "$exe" --gtest_filter='*TheTextIsInAFaceWithJapaneseGlyphs*' >"$out" 2>&1 &
test_pid=$!
sleep 4
import -window root "$shot"
status=0
wait "$test_pid" || status=$?
cat "$out"
# A filter that matches nothing passes quietly; the one test must have run.
grep -q '^\[  PASSED  \] 1 test' "$out" || status=1
rm -f "$out"
exit "$status"
