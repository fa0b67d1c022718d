#!/usr/bin/env bash
# The mail list's listing benchmark (mail_list_bench.py): 10,000 messages from a loopback
# Dovecot at 10 ms round-trip time, against the raw pipelined reader and the sequential
# client of bench/pop3, in the same run. Needs root (the Dovecot fixture creates the mail
# user); the sequential client alone takes a few minutes. Not part of the test run.
#   bash bench/mail_list/run.sh [--count 10000] [--rtt-ms 10] [--repeat 3] [--tls]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bash "$root/scripts/bootstrap.sh"

build=${PELIMO_BUILD:-$root/build}
cmake -S "$root" -B "$build/native" -G Ninja >/dev/null
cmake --build "$build/native" --target bench_mail_list bench_peak_memory >/dev/null
exec python3 "$here/mail_list_bench.py" --lister "$build/native/bench/mail_list/bench_mail_list" \
  --launcher "$build/native/bench/pop3/bench_peak_memory" --work "$build/bench-mail-list" "$@"
