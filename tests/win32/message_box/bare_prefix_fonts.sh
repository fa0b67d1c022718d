#!/usr/bin/env bash
# The program's message boxes in a Wine prefix of its own made by nothing but `wineboot -i`:
# no font replacements, so the system's message font has no Japanese glyphs. Every box's
# message and buttons must still be drawn in a font that maps kana to real glyphs, fit their
# controls and stay inside the box (the tests check it); the screenshots show what a user of
# such a system sees.
#   bare_prefix_fonts.sh TESTS.exe SHOT-FOLDER
# writes SHOT-FOLDER/bare_prefix_msgbox_{long_line,lines_yesno,check_box}.png.
set -euo pipefail
exe=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
mkdir -p "$2"
shots=$(cd "$2" && pwd)  # Wine takes only an absolute prefix path
export WINEPREFIX=$shots/wineprefix-bare-msgbox
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# A display of our own first: the first Wine process of a session fixes its display.
source "$root/scripts/xvfb.sh"
start_private_xvfb
trap stop_private_xvfb EXIT
[ -d "$WINEPREFIX/drive_c" ] || wineboot -i >/dev/null 2>&1
rm -f "$shots"/bare_prefix_msgbox_*.png
out=$(mktemp)
PELIMO_TEST_HOLD_MS=2500 wine "$exe" --gtest_filter='MessageBoxFontTest.*' >"$out" 2>&1 &
test_pid=$!
# The test says when each box is up and holds it; one screenshot each of three.
for what in long_line lines_yesno check_box; do
  for _ in $(seq 1 300); do
    grep -q "^\[ SCREEN   \] $what" "$out" && break
    kill -0 "$test_pid" 2>/dev/null || break
    sleep 0.2
  done
  if grep -q "^\[ SCREEN   \] $what" "$out"; then
    sleep 0.5
    import -window root "$shots/bare_prefix_msgbox_$what.png"
  fi
done
status=0
wait "$test_pid" || status=$?
cat "$out"
# The whole group must have run: a filter that matches nothing passes quietly.
grep -q '^\[  PASSED  \] ' "$out" || status=1
grep -q '^\[  FAILED  \] ' "$out" && status=1
rm -f "$out"
exit "$status"
