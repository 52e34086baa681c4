#!/usr/bin/env python3
"""Guests' phones for the phone board's load benchmark: N WebSocket clients on 127.0.0.1 that
each note when every board reached them (CLOCK_MONOTONIC, as the benchmark's clock), answer
pings, and end after the last call or the timeout. Prints "ready" once every client has its
first board, then, at the end, one JSON line: for each client, {calls: nanoseconds}."""
import argparse
import asyncio
import base64
import json
import os
import sys
import time

MAX_CLIENTS = 1000


async def read_frame(reader):
    head = await reader.readexactly(2)
    opcode, length = head[0] & 0x0F, head[1] & 0x7F
    if length == 126:
        length = int.from_bytes(await reader.readexactly(2), "big")
    elif length == 127:
        length = int.from_bytes(await reader.readexactly(8), "big")
    return opcode, await reader.readexactly(length)


def masked(opcode, payload):
    mask = os.urandom(4)
    body = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
    return bytes([0x80 | opcode, 0x80 | len(payload)]) + mask + body


async def client(port, calls, heard, first, done):
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    key = base64.b64encode(os.urandom(16)).decode()
    writer.write((f"GET /live HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                  f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                  "Sec-WebSocket-Version: 13\r\n\r\n").encode())
    await writer.drain()
    answer = await reader.readuntil(b"\r\n\r\n")
    if not answer.startswith(b"HTTP/1.1 101"):
        raise RuntimeError(f"no upgrade: {answer[:40]!r}")
    times = {}
    heard.append(times)
    try:
        while True:
            opcode, payload = await read_frame(reader)
            now = time.monotonic_ns()
            if opcode == 0x9:  # ping
                writer.write(masked(0xA, payload))
                continue
            if opcode == 0x8:
                return
            if opcode != 0x1 or len(payload) < 2:
                continue
            count = len(json.loads(payload)["calls"])
            if not times:
                first.release()
            times.setdefault(count, now)
            if count >= calls:
                return
    finally:
        done.release()
        writer.close()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--clients", type=int, default=500)
    parser.add_argument("--calls", type=int, default=20)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    clients = min(args.clients, MAX_CLIENTS)
    heard, first, done = [], asyncio.Semaphore(0), asyncio.Semaphore(0)

    async def run():
        tasks = []
        for _ in range(clients):
            tasks.append(asyncio.create_task(client(args.port, args.calls, heard, first, done)))
            await asyncio.sleep(0.002)  # guests arrive, not all in the same millisecond
        for _ in range(clients):
            await first.acquire()
        print("ready", flush=True)
        await asyncio.gather(*tasks, return_exceptions=True)

    try:
        await asyncio.wait_for(run(), args.timeout)
    except asyncio.TimeoutError:
        print("timeout", file=sys.stderr)
    print(json.dumps([{str(k): v for k, v in times.items()} for times in heard]), flush=True)


asyncio.run(main())
