#!/usr/bin/env bash
# Builds both trees (native Linux and MinGW i686) and runs both test suites, the Windows one
# under Wine on a private Xvfb display. This is the command README.md names and CI runs.
#   PELIMO_BUILD=dir   build folder (default: build/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/bootstrap.sh

build=${PELIMO_BUILD:-$root/build}
export PELIMO_WINEPREFIX=${PELIMO_WINEPREFIX:-$build/wineprefix}
jobs=$(nproc)

echo "== native build"
cmake -S . -B "$build/native" -G Ninja >/dev/null
cmake --build "$build/native" -j "$jobs"
echo "== fuzz targets (built, not run: scripts/fuzz.sh runs them)"
if command -v clang++ >/dev/null; then PELIMO_FUZZ_JOBS=$jobs bash scripts/fuzz.sh --build-only; fi
echo "== native tests"
ctest --test-dir "$build/native" --output-on-failure -j "$jobs"

echo "== win32 build"
cmake -S . -B "$build/win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build "$build/win32" -j "$jobs"

echo "== win32 tests (Wine)"
source scripts/xvfb.sh
start_private_xvfb
trap stop_private_xvfb EXIT
ctest --test-dir "$build/win32" --output-on-failure -j 1
