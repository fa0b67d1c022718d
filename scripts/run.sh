#!/usr/bin/env bash
# Runs Pelimo for a newcomer, without a mail account of their own.
#
# On Linux (Debian 12): installs what is needed, builds, starts a demo POP3 mailbox on
# loopback holding a few Japanese sample mails (Dovecot, as in the tests), writes a demo data
# folder whose one account points at it, and starts Pelimo.exe under Wine on a virtual
# desktop. The character appears and, after its first check, its balloon lists the mail.
# Without an X display it runs on a private Xvfb, saves a screenshot of the character with its
# balloon, prints the screenshot's path and stops again.
# On Windows (Git Bash, MSYS2, Cygwin) it simply starts the program next to this script's
# build or given by PELIMO_EXE.
#   --data DIR         use this data folder (your own accounts, see tools/account) instead of
#                      the demo mailbox
#   PELIMO_BUILD=dir   build folder (default: build/)
set -euo pipefail
own_data=""
if [ "${1:-}" = "--data" ]; then
  [ -n "${2:-}" ] || { echo "usage: scripts/run.sh [--data DIR]" >&2; exit 2; }
  own_data=$(cd "$2" && pwd) || { echo "run.sh: no such folder: $2" >&2; exit 2; }
  [ -f "$own_data/Pelm.ini" ] || { echo "run.sh: $own_data holds no Pelm.ini (write one with pelimo-account)" >&2; exit 2; }
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

case "$(uname -s)" in
  MINGW*|MSYS*|CYGWIN*)
    exe=${PELIMO_EXE:-$root/build/win32/bin/Pelimo.exe}
    [ -f "$exe" ] || { echo "run.sh: $exe not found (build it on Linux, or set PELIMO_EXE)" >&2; exit 1; }
    exec "$exe"
    ;;
esac

bash scripts/bootstrap.sh
build=${PELIMO_BUILD:-$root/build}
demo=$build/demo
export PELIMO_WINEPREFIX=${PELIMO_WINEPREFIX:-$build/wineprefix}
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

echo "== build"
cmake -S . -B "$build/native" -G Ninja >/dev/null
cmake --build "$build/native" --target pelimo-demo-settings pelimo-account
cmake -S . -B "$build/win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build "$build/win32" --target Pelimo

fixture=(python3 "$root/tests/fixtures/dovecot/dovecot-fixture.py")
if [ -z "$own_data" ]; then
echo "== demo mailbox"
list_address=pelimo-ml@lists.example.jp
"${sudo_cmd[@]}" "${fixture[@]}" stop --dir "$demo/dovecot" --remove >/dev/null 2>&1 || true
rm -rf "$demo"
mkdir -p "$demo"
"${sudo_cmd[@]}" "${fixture[@]}" start --dir "$demo/dovecot" --user demo:demo-pass --ports-file "$demo/ports.txt"
python3 scripts/demo_mail.py "$demo/mail" "$list_address"
"${sudo_cmd[@]}" "${fixture[@]}" load --dir "$demo/dovecot" --user demo --messages "$demo/mail"
port=$(sed -n 's/^pop3=//p' "$demo/ports.txt")
"$build/native/tools/demo/pelimo-demo-settings" "$demo/data" 127.0.0.1 "$port" demo demo-pass "$list_address" >/dev/null
echo "demo mailbox: pop3://demo@127.0.0.1:$port, data folder: $demo/data"
data=$demo/data
else
  data=$own_data
  mkdir -p "$demo"
fi

own_display=""
cleanup() {
  WINEPREFIX=$PELIMO_WINEPREFIX wineserver -k >/dev/null 2>&1 || true
  [ -n "$own_data" ] || "${sudo_cmd[@]}" "${fixture[@]}" stop --dir "$demo/dovecot" >/dev/null 2>&1 || true
  if [ -n "$own_display" ]; then stop_private_xvfb; fi
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  start_private_xvfb
  own_display=1
fi

# Pelimo is made for a Japanese Windows, so under Wine it runs in the Japanese locale: the
# system's own texts (message box buttons, the editor the help command opens) are Japanese and
# the Shift_JIS Readme.txt reads right.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  "${sudo_cmd[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || echo "run.sh: no Japanese locale; Wine's own texts stay in English" >&2
fi

# The data folder as the program sees it: Wine's drive Z: is the Unix root.
windows_data="Z:$(echo "$data" | tr '/' '\\')"
echo "== Pelimo (Wine, display $DISPLAY)"
# The first run of a prefix sets it up; do that before the clock below starts.
bash scripts/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
LC_ALL=ja_JP.UTF-8 PELIMO_DATA_DIR="$windows_data" bash scripts/wine-run.sh "$build/win32/bin/Pelimo.exe" >"$demo/wine.log" 2>&1 &
pelimo=$!

if [ -z "$own_display" ]; then
  echo "Pelimo is running: double-click the character to check again, right-click for its menu."
  wait "$pelimo" || true
  exit 0
fi

# Headless: wait for the first check to log out of the mailbox, then for the balloon's
# remaining account pauses and its fade-in, and take the picture.
log=$demo/dovecot/dovecot.log
if [ -n "$own_data" ]; then
  # Your own servers: no log to watch; give the first check time to end.
  sleep 30
else
  for _ in $(seq 1 120); do
    if "${sudo_cmd[@]}" grep -q "pop3(demo).*Disconnected" "$log" 2>/dev/null; then break; fi
    sleep 1
  done
fi
sleep 6
shot=$demo/screenshot.png
import -window root "$shot"
echo "screenshot of the character with its balloon: $shot"
