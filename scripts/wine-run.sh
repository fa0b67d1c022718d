#!/usr/bin/env bash
# Runs one Windows program under Wine in the project's own prefix.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
# CTest uses this as the cross-compiling emulator. It never prompts: the prefix is created
# once (with a "shell" virtual desktop that has a taskbar), Mono and Gecko are never asked
# for, and when no X display is up it starts a private 24-bit Xvfb for this one run.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
export WINEPREFIX=${PELIMO_WINEPREFIX:-$root/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

own_xvfb=""
cleanup() {
  if [ -n "$own_xvfb" ]; then
    # The prefix's wineserver is bound to this display; let it end before the display goes.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    kill "$own_xvfb" >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  # Wine fixes its display driver at the first process of a session, so the display has to
  # be up before anything of Wine runs.
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    own_xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.pelimo-ready-2" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    # The "shell" virtual desktop (with a taskbar) and the Japanese fonts Windows would have,
    # mapped to the Noto CJK fonts. regedit takes the file as UTF-16 so the Japanese font
    # names survive whatever the Unix locale is.
    reg=$(mktemp --suffix=.reg)
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE < <(sed 's/$/\r/' "$here/wine-prefix.reg.txt"); } > "$reg"
    wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
    rm -f "$reg"
    touch "$WINEPREFIX/.pelimo-ready-2"
  fi
  # A fresh settings file takes its arrival sounds from Windows' Media folder, and the settings
  # dialog refuses to save without one; Wine ships no sounds there, so the prefix gets two.
  media=$WINEPREFIX/drive_c/windows/Media
  if [ ! -f "$media/chimes.wav" ]; then
    python3 "$here/system_sounds.py" "$media"
  fi
  # Title-bar buttons are drawn with the Marlett symbol font; without it Wine draws letters.
  marlett=/usr/share/wine/fonts/marlett.ttf
  if [ -f "$marlett" ] && [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ]; then
    cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
  fi
  # Windows opens a text document (the help command's Readme.txt) with its editor; Wine's
  # prefix knows the editor but not that ".txt" files belong to it.
  if [ ! -f "$WINEPREFIX/.pelimo-txt-open" ]; then
    wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1 && touch "$WINEPREFIX/.pelimo-txt-open"
  fi
) 9>"$WINEPREFIX.lock"

wine "$@"
