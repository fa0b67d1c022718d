#!/usr/bin/env python3
"""The two peers pelimocheck is measured against, each listing every header of a mailbox:

    pop3_peers.py sequential|pipelined --port P --user U --password W --lines L
                  [--host H] [--tls --ca-file CA] [--window N]

sequential  a client written with Python's poplib: USER, PASS, STAT, then one TOP n L after
            the other, each waiting for its answer (one round trip per message)
pipelined   a raw reader that sends the same TOP commands pipelined (RFC 2449) with N
            commands in flight and only counts the bytes and replies: the practical limit

Prints one line of JSON: seconds (connect to the answer to QUIT), messages, bytes.
"""

import argparse
import json
import poplib
import socket
import ssl
import sys
import time

TERMINATOR = b"\r\n.\r\n"


def tls_context(ca_file):
    context = ssl.create_default_context(cafile=ca_file)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    return context


def sequential(args):
    start = time.perf_counter()
    if args.tls:
        box = poplib.POP3_SSL(args.host, args.port, context=tls_context(args.ca_file), timeout=60)
    else:
        box = poplib.POP3(args.host, args.port, timeout=60)
    box.user(args.user)
    box.pass_(args.password)
    count, _ = box.stat()
    total = 0
    for n in range(1, count + 1):
        _, lines, octets = box.top(n, args.lines)
        total += octets
    box.quit()
    return time.perf_counter() - start, count, total


class Lines:
    """Status lines read from a socket that may hold more after them."""

    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""

    def status(self):
        while b"\r\n" not in self.buffer:
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("server closed the connection")
            self.buffer += data
        line, _, self.buffer = self.buffer.partition(b"\r\n")
        if not line.startswith(b"+OK"):
            raise RuntimeError("server said: %r" % line)
        return line


def pipelined(args):
    start = time.perf_counter()
    sock = socket.create_connection((args.host, args.port), timeout=60)
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    if args.tls:
        sock = tls_context(args.ca_file).wrap_socket(sock, server_hostname=args.host)
    lines = Lines(sock)
    lines.status()
    for command in (b"USER " + args.user.encode(), b"PASS " + args.password.encode(), b"STAT"):
        sock.sendall(command + b"\r\n")
        reply = lines.status()
    count = int(reply.split()[1])

    sent = done = 0
    total = 0
    # Nothing was asked yet that could have sent more than the status line, but be exact.
    pending, lines.buffer = lines.buffer, b""
    tail = b""
    suffix = b" %d\r\n" % args.lines
    while done < count:
        # Top the window up once half of it has been answered, in one write.
        if sent < count and sent - done <= args.window // 2:
            batch = []
            while sent < count and sent - done < args.window:
                sent += 1
                batch.append(b"TOP %d%s" % (sent, suffix))
            sock.sendall(b"".join(batch))
        data = pending or sock.recv(1 << 20)
        pending = b""
        if not data:
            raise ConnectionError("server closed the connection")
        total += len(data)
        # A terminator may be split between two reads: keep the last four bytes.
        joined = tail + data
        done += joined.count(TERMINATOR)
        tail = joined[-4:]
    sock.sendall(b"QUIT\r\n")
    lines.status()
    sock.close()
    return time.perf_counter() - start, count, total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind", choices=["sequential", "pipelined"])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--lines", type=int, required=True)
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--ca-file")
    parser.add_argument("--window", type=int, default=1024)
    args = parser.parse_args()
    seconds, messages, octets = (sequential if args.kind == "sequential" else pipelined)(args)
    print(json.dumps({"seconds": seconds, "messages": messages, "bytes": octets}))


if __name__ == "__main__":
    sys.exit(main())
