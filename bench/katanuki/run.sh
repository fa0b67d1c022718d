#!/usr/bin/env bash
# Builds the Windows tree's shaping benchmark and runs it under Wine on a private Xvfb display.
#   bash bench/katanuki/run.sh
#   PELIMO_BUILD=dir   build folder (default: build/); PELIMO_WINEPREFIX (default: dir/wineprefix)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bash "$root/scripts/bootstrap.sh"

build=${PELIMO_BUILD:-$root/build}
export PELIMO_WINEPREFIX=${PELIMO_WINEPREFIX:-$build/wineprefix}
cmake -S "$root" -B "$build/win32" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build/win32" --target bench_katanuki

source "$root/scripts/xvfb.sh"
start_private_xvfb
trap stop_private_xvfb EXIT
cd "$build/win32/bench/katanuki"
"$root/scripts/wine-run.sh" ./bench_katanuki.exe
