#!/usr/bin/env python3
"""Listing speed of the mail list dialog: a loopback Dovecot holding 10,000 realistic
Japanese messages, 10 ms of round-trip time through the delay proxy of bench/pop3, and in
the same run the two peers of bench/pop3 fetching the same headers (TOP n 1 plain, TOP n 0
over TLS): the raw pipelined reader (the practical limit) and a sequential poplib client
(one round trip per message). Prints times and the two ratios with their targets.

    mail_list_bench.py --lister bench_mail_list --launcher bench_peak_memory --work DIR
                       [--count 10000] [--rtt-ms 10] [--repeat 3] [--tls]
"""

import argparse
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "pop3"))
import check_bench  # noqa: E402  (the mailbox, the fixture, the proxy and the peers)

TARGET_VS_PIPELINED = 1.5
TARGET_VS_SEQUENTIAL = 100.0


def run_lister(args, port, tls, ca_file):
    command = [args.lister, "--port", str(port), "--user", check_bench.USER,
               "--password", check_bench.PASSWORD]
    if tls:
        command += ["--tls", "--ca-file", ca_file]
    status, out, err, mib = check_bench.measured(args.launcher, command)
    if status != 0:
        sys.exit("mail_list_bench: the listing failed:\n%s\n%s" % (out, err))
    result = json.loads(out)
    result["mib"] = mib
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lister", required=True, help="bench_mail_list")
    parser.add_argument("--launcher", required=True, help="bench_peak_memory")
    parser.add_argument("--work", required=True)
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--rtt-ms", type=float, default=10)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--tls", action="store_true", help="also over TLS")
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    dovecot = os.path.join(work, "dovecot")
    os.makedirs(work, exist_ok=True)
    check_bench.fixture("start", "--dir", dovecot, "--user",
                        "%s:%s" % (check_bench.USER, check_bench.PASSWORD))
    try:
        with open(os.path.join(dovecot, "ports.txt")) as f:
            facts = dict(line.strip().split("=", 1) for line in f if "=" in line)
        ca_file = facts["ca_file"]
        check_bench.fill_mailbox(work, dovecot, args.count)
        # The first login indexes the maildir; nobody measured should pay for that.
        check_bench.run_peer(args, "pipelined", int(facts["pop3"]), False, ca_file, 0)
        print("Mail list listing, %d messages, %.0f ms RTT, medians of %d runs "
              "(sequential: one run)" % (args.count, args.rtt_ms, args.repeat))
        print("%-6s %12s %12s %12s %10s %10s %8s" % ("kind", "mail list s", "pipelined s",
                                                     "sequential s", "vs pipe", "vs seq",
                                                     "MiB"))
        ok = True
        for tls in ([False, True] if args.tls else [False]):
            server_port = int(facts["pop3s"] if tls else facts["pop3"])
            lines = 0 if tls else 1
            proxy = check_bench.DelayProxy(server_port, args.rtt_ms) if args.rtt_ms else None
            port = proxy.port if proxy else server_port
            try:
                lister, pipelined = [], []
                for _ in range(args.repeat):
                    lister.append(run_lister(args, port, tls, ca_file))
                    pipelined.append(
                        check_bench.run_peer(args, "pipelined", port, tls, ca_file, lines))
                sequential = check_bench.run_peer(args, "sequential", port, tls, ca_file, lines)
            finally:
                if proxy:
                    proxy.stop()
            if any(r["messages"] != args.count for r in lister):
                sys.exit("mail_list_bench: the list holds %s rows, not %d" %
                         ([r["messages"] for r in lister], args.count))
            m = statistics.median(r["seconds"] for r in lister)
            p = statistics.median(r["seconds"] for r in pipelined)
            s = sequential["seconds"]
            vs_pipe, vs_seq = m / p, s / m
            print("%-6s %12.3f %12.3f %12.3f %9.2fx %9.0fx %8.1f" % (
                "TLS" if tls else "plain", m, p, s, vs_pipe, vs_seq,
                max(r["mib"] for r in lister)))
            ok = ok and vs_pipe <= TARGET_VS_PIPELINED and vs_seq >= TARGET_VS_SEQUENTIAL
        print("targets: within %.1fx of the pipelined reader, at least %.0fx faster than the "
              "sequential client: %s" % (TARGET_VS_PIPELINED, TARGET_VS_SEQUENTIAL,
                                          "met" if ok else "NOT met"))
    finally:
        check_bench.fixture("stop", "--dir", dovecot, "--remove")


if __name__ == "__main__":
    main()
