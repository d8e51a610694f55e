#!/usr/bin/env python3
"""A UDP proxy that delays every datagram both ways, as a slow mobile hop does, for runs on a machine
without netem. Phones talk to --listen; each phone gets its own socket towards --relay, so the relay
sees one address per phone. Each datagram waits DELAY +- JITTER milliseconds (uniform), drawn per
datagram, so datagrams may overtake each other as on a real path.

    delay_proxy.py --listen 127.0.0.1:47151 --relay 127.0.0.1:47150 --delay 300 --jitter 50
"""
import argparse
import heapq
import random
import selectors
import socket
import time


def address(text):
    host, port = text.rsplit(":", 1)
    return host, int(port)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--listen", type=address, required=True)
    parser.add_argument("--relay", type=address, required=True)
    parser.add_argument("--delay", type=float, required=True, help="milliseconds, one way")
    parser.add_argument("--jitter", type=float, default=0.0, help="milliseconds either way")
    parser.add_argument("--seconds", type=float, default=3600.0, help="stop after this long")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    draw = random.Random(args.seed)

    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind(args.listen)
    front.setblocking(False)
    selector = selectors.DefaultSelector()
    selector.register(front, selectors.EVENT_READ, None)
    upstream = {}  # phone address -> its socket towards the relay
    due = []  # (time, order, socket, bytes, destination)
    order = 0
    end = time.monotonic() + args.seconds

    def later(sock, data, to):
        nonlocal order
        wait = max(0.0, args.delay + draw.uniform(-args.jitter, args.jitter)) / 1000.0
        heapq.heappush(due, (time.monotonic() + wait, order, sock, data, to))
        order += 1

    while time.monotonic() < end:
        timeout = max(0.0, due[0][0] - time.monotonic()) if due else 0.05
        for key, _ in selector.select(min(timeout, 0.05)):
            sock = key.fileobj
            while True:
                try:
                    data, sender = sock.recvfrom(65536)
                except (BlockingIOError, ConnectionRefusedError):
                    break
                if key.data is None:  # from a phone: on towards the relay through its own socket
                    if sender not in upstream:
                        up = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        up.bind((args.listen[0], 0))
                        up.setblocking(False)
                        selector.register(up, selectors.EVENT_READ, sender)
                        upstream[sender] = up
                    later(upstream[sender], data, args.relay)
                else:  # from the relay: back to the phone this socket stands for
                    later(front, data, key.data)
        now = time.monotonic()
        while due and due[0][0] <= now:
            _, _, sock, data, to = heapq.heappop(due)
            try:
                sock.sendto(data, to)
            except OSError:
                pass  # a full buffer loses the datagram, as a path does


if __name__ == "__main__":
    main()
