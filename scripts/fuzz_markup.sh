#!/usr/bin/env bash
# Builds the balloon markup fuzz target with clang (libFuzzer + AddressSanitizer + UBSan) and
# runs it for a while.
#   scripts/fuzz_markup.sh [SECONDS]   (default 60)
#   PELIMO_BUILD=dir                   build folder (default: build/); the corpus grows in
#                                      $PELIMO_BUILD/fuzz/markup_corpus and is reused
# Exits non-zero when the fuzzer finds a crash; the reproducer is left in the build folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=$(realpath -m "${PELIMO_BUILD:-$root/build}")/fuzz
command -v clang++ >/dev/null || { echo "fuzz_markup: clang++ is not installed" >&2; exit 1; }

mkdir -p "$build/markup_corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root" \
  "$root"/fuzz/markup_fuzz.cpp "$root"/ui/markup/*.cpp "$root"/core/text/utf8.cpp \
  -o "$build/markup_fuzz"

cd "$build"
./markup_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=5 -print_final_stats=1 \
  -dict="$root/fuzz/markup.dict" -artifact_prefix="$build/" \
  markup_corpus "$root/fuzz/markup_seeds"
