#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer + UBSan) and runs each
# for a while, two at a time at most, at low priority.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   run (default 60 s each; default every target)
#   scripts/fuzz.sh --build-only            build only (scripts/test.sh does this)
#   PELIMO_BUILD=dir      build folder (default: build/); targets in $PELIMO_BUILD/fuzz
#   PELIMO_FUZZ_JOBS=n    targets run at the same time (default 1, at most 2)
# Each target starts from its seeds (fuzz/NAME_seeds), the inputs that once broke it
# (fuzz/NAME_regressions, checked first) and the corpus it grew before
# ($PELIMO_BUILD/fuzz/corpus/NAME). A crashing input is left as $PELIMO_BUILD/fuzz/NAME-crash-*;
# keep it in fuzz/NAME_regressions once fixed. Prints inputs run and findings per target and
# exits non-zero when any target found something.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${PELIMO_BUILD:-$root/build}")/fuzz
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed" >&2; exit 1; }

build_only=0
if [[ ${1:-} == --build-only ]]; then build_only=1; shift; fi
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${PELIMO_FUZZ_JOBS:-1}"
[[ $build_only == 1 ]] && exit 0

seconds=60
if [[ ${1:-} =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
targets=("$@")
if [[ ${#targets[@]} == 0 ]]; then
  for f in "$root"/fuzz/*_fuzz.cpp; do n=$(basename "$f" _fuzz.cpp); targets+=("$n"); done
fi
jobs=${PELIMO_FUZZ_JOBS:-1}
# The settings target writes a file per input: keep that in memory where the system allows.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
(( jobs > 2 )) && jobs=2

run_one() {
  local name=$1 log=$build/$1.log
  local corpus=$build/corpus/$1
  mkdir -p "$corpus"
  local dirs=("$corpus" "$root/fuzz/${name}_seeds")
  [[ -d $root/fuzz/${name}_regressions ]] && dirs+=("$root/fuzz/${name}_regressions")
  local dict=()
  [[ -f $root/fuzz/$name.dict ]] && dict=(-dict="$root/fuzz/$name.dict")
  (cd "$build" && nice -n 10 "./${name}_fuzz" -max_total_time="$seconds" -max_len=8192 \
     -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" \
     -artifact_prefix="$build/$name-" "${dirs[@]}") >"$log" 2>&1 || true
}

running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if (( running >= jobs )); then wait -n; running=$((running - 1)); fi
done
wait

status=0
printf '%-12s %14s %9s  %s\n' target inputs findings artifacts
for name in "${targets[@]}"; do
  log=$build/$name.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  findings=$(grep -c -E '^==[0-9]+==ERROR|runtime error:|deadly signal|ERROR: libFuzzer' "$log" || true)
  artifacts=$(ls "$build"/"$name"-crash-* "$build"/"$name"-leak-* "$build"/"$name"-timeout-* \
              "$build"/"$name"-oom-* 2>/dev/null | tr '\n' ' ' || true)
  printf '%-12s %14s %9s  %s\n' "$name" "${runs:-?}" "$findings" "$artifacts"
  [[ $findings != 0 || -z $runs ]] && status=1
done
exit $status
