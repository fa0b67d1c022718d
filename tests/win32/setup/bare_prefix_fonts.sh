#!/usr/bin/env bash
# setup's dialogs in a Wine prefix of its own made by nothing but `wineboot -i`: no font
# replacements, and the shell's dialog font of their templates has no Japanese glyphs there.
# Every Japanese text of the wizard and of the removal must still be drawn in a font that maps
# kana to real glyphs (the test checks it with GetGlyphIndicesW); the screenshots show what a
# user of such a system sees.
#   bare_prefix_fonts.sh TESTS.exe SHOT-FOLDER
# writes SHOT-FOLDER/bare_prefix_setup_{wizard,picker,shortcuts,finished,removal}.png.
set -euo pipefail
exe=$1
shots=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
mkdir -p "$shots"
export WINEPREFIX=$shots/wineprefix-bare-setup
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# A display of our own first: the first Wine process of a session fixes its display.
source "$root/scripts/xvfb.sh"
start_private_xvfb
trap stop_private_xvfb EXIT
[ -d "$WINEPREFIX/drive_c" ] || wineboot -i >/dev/null 2>&1
rm -f "$shots"/bare_prefix_setup_*.png
out=$(mktemp)
PELIMO_TEST_HOLD_MS=3000 wine "$exe" --gtest_filter='*EveryDialogWritesJapaneseInAFontWithKana*' >"$out" 2>&1 &
test_pid=$!
# The test says when each window shows and holds it; one screenshot each.
for what in wizard picker shortcuts finished removal; do
  for _ in $(seq 1 300); do
    grep -q "^\[ SCREEN   \] $what" "$out" && break
    kill -0 "$test_pid" 2>/dev/null || break
    sleep 0.2
  done
  if grep -q "^\[ SCREEN   \] $what" "$out"; then
    sleep 1
    import -window root "$shots/bare_prefix_setup_$what.png"
  fi
done
status=0
wait "$test_pid" || status=$?
cat "$out"
# A filter that matches nothing passes quietly; the one test must have run.
grep -q '^\[  PASSED  \] 1 test' "$out" || status=1
rm -f "$out"
exit "$status"
