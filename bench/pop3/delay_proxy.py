#!/usr/bin/env python3
"""A TCP proxy on loopback that adds round-trip time: every chunk is held for DELAY ms in
each direction before it is passed on (the kernel here has no netem).

    delay_proxy.py --target HOST:PORT --delay-ms D [--port P] [--rename-before N SRC DST]

Prints "ready PORT" once it listens, then serves until it is terminated. Order is kept per
direction; chunks that arrive while earlier ones wait are passed on as soon as each is due,
so a pipelined stream keeps flowing and only pays the delay once.

When a connection ends it prints "connection N received BYTES" (bytes from the server to the
client, N counting from 1). With --rename-before, SRC is renamed to DST just before the
proxy dials the server for connection N: a benchmark delivers a message into a maildir
between two checks of one process that way, at an exact point.
"""

import argparse
import asyncio
import collections
import os
import signal
import sys


async def pump(reader, writer, delay, counted=None):
    loop = asyncio.get_running_loop()
    due = collections.deque()
    arrived = asyncio.Event()
    finished = False

    async def read_side():
        nonlocal finished
        try:
            while True:
                data = await reader.read(1 << 18)
                if not data:
                    break
                if counted is not None:
                    counted[0] += len(data)
                due.append((loop.time() + delay, data))
                arrived.set()
        except (ConnectionError, OSError):
            pass
        finished = True
        arrived.set()

    async def write_side():
        try:
            while True:
                while not due:
                    if finished:
                        return
                    arrived.clear()
                    await arrived.wait()
                when, _ = due[0]
                wait = when - loop.time()
                if wait > 0:
                    await asyncio.sleep(wait)
                # Everything due by now goes out in one write.
                now = loop.time()
                batch = []
                while due and due[0][0] <= now:
                    batch.append(due.popleft()[1])
                writer.write(b"".join(batch))
                await writer.drain()
        except (ConnectionError, OSError):
            pass
        finally:
            try:
                writer.close()
            except Exception:
                pass

    await asyncio.gather(read_side(), write_side())


async def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--target", required=True, help="HOST:PORT")
    parser.add_argument("--delay-ms", type=float, required=True, help="delay in each direction")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--rename-before", nargs=3, metavar=("N", "SRC", "DST"))
    args = parser.parse_args()
    host, _, port = args.target.rpartition(":")
    delay = args.delay_ms / 1000.0

    connections = [0]

    async def handle(client_reader, client_writer):
        connections[0] += 1
        number = connections[0]
        if args.rename_before and int(args.rename_before[0]) == number:
            os.rename(args.rename_before[1], args.rename_before[2])
        try:
            server_reader, server_writer = await asyncio.open_connection(host, int(port))
        except OSError:
            client_writer.close()
            return
        received = [0]
        await asyncio.gather(pump(client_reader, server_writer, delay),
                             pump(server_reader, client_writer, delay, received))
        print("connection %d received %d" % (number, received[0]), flush=True)

    server = await asyncio.start_server(handle, "127.0.0.1", args.port)
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    loop.add_signal_handler(signal.SIGINT, stop.set)
    print("ready %d" % server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await stop.wait()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
