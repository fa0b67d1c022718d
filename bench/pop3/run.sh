#!/usr/bin/env bash
# The header-listing benchmark of pelimocheck (check_bench.py): a loopback Dovecot with
# 1,000 and 10,000 realistic messages, pelimocheck against a sequential poplib client and a
# raw pipelined reader, plain and TLS, with and without 10 ms of round-trip time, times,
# ratios and peak memory. Needs root (the Dovecot fixture creates the mail user). Not part of
# the test run: the sequential client alone takes minutes at 10 ms per round trip.
#   bash bench/pop3/run.sh [--sizes 1000,10000] [--repeat 3]
#   PELIMO_BUILD=dir   build folder (default: build/); the benchmark works in dir/bench-pop3
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bash "$root/scripts/bootstrap.sh"

build=${PELIMO_BUILD:-$root/build}
cmake -S "$root" -B "$build/native" -G Ninja >/dev/null
cmake --build "$build/native" --target pelimocheck bench_peak_memory >/dev/null
exec python3 "$here/check_bench.py" --pelimocheck "$build/native/tools/pelimocheck/pelimocheck" \
  --launcher "$build/native/bench/pop3/bench_peak_memory" --work "$build/bench-pop3" "$@"
