#!/usr/bin/python3
"""Hostile phones against `dribbix relay`, measured with an ENet client of its own (python3-enet).

The relay runs on loopback; each hostile phone connects from an address of its own (127.0.0.10, .11, ...)
and sends --requests messages of every kind the protocol has (greetings, hosting, look-ups and the old
one-byte list request, joins, datagrams both ways, kicks, anchors, keep-alives), plus malformed bytes and
messages over ENet's 4,096-byte limit. A phone that the relay disconnects connects again and goes on
until it has sent them all. `--mute` phones never read what the relay sends (so they acknowledge
nothing); the others read and drop it. Meanwhile a real match (`sim multiplayer`, or `sim lobby` with
--lobby) meets through the same relay from 127.0.0.1.

It prints the relay's resident memory at the start and at its peak (VmHWM), the relay's last status line
with every counter, and the match's summary and exit code.

  bench/relay_flood.py --binary build/release/apps/dribbix --peers 4 --requests 10000
"""
import argparse
import json
import os
import random
import struct
import subprocess
import sys
import threading
import time

import enet

MAGIC = 0x58425244
OVER_LIMIT = 5000


def text(s):
    b = s.encode("ascii")
    return bytes([len(b)]) + b


def kinds(version, peer, i):
    """One message of every kind, as (name, bytes, channel)."""
    pose = struct.pack("<7f", 0.1 * i, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0)
    name = "hostile-%d-%d" % (peer, i)
    return [
        ("hello", bytes([1]) + struct.pack("<IH", MAGIC, version), 0),
        ("bad_magic", bytes([1]) + struct.pack("<IH", 0x12345678, version), 0),
        ("host", bytes([2]) + text(name) + text("hostile") + bytes([8]), 0),
        ("list", bytes([3]), 0),
        ("find", bytes([3]) + text(name), 0),
        ("join", bytes([4]) + text("hostile-%d-%d" % ((peer + 1) % 4, i)), 0),
        ("send_reliable", bytes([5]) + struct.pack("<I", 0) + os.urandom(64), 0),
        ("send_unreliable", bytes([5]) + struct.pack("<I", 0) + os.urandom(64), 1),
        ("kick", bytes([6]) + struct.pack("<I", i) + text("x"), 0),
        ("anchor_host", bytes([7]) + struct.pack("<I", i) + pose, 0),
        ("anchor_resolve", bytes([8]) + struct.pack("<I", i) + text("anchor-%d" % i), 0),
        ("still", bytes([9]), 0),
        ("malformed", os.urandom(random.randint(1, 40)), 0),
    ]


class Hostile(threading.Thread):
    def __init__(self, index, port, requests, version, mute, oversized):
        super().__init__(daemon=True)
        self.index, self.port, self.requests, self.version = index, port, requests, version
        self.mute, self.oversized = mute, oversized
        self.sent = 0
        self.connects = 0
        self.disconnects = 0

    def connect(self, host):
        peer = host.connect(enet.Address(b"127.0.0.1", self.port), 2, MAGIC)
        end = time.time() + 5
        while time.time() < end:
            event = host.service(20)
            if event.type == enet.EVENT_TYPE_CONNECT:
                self.connects += 1
                return peer
            if event.type == enet.EVENT_TYPE_DISCONNECT:
                return None
        return None

    def run(self):
        source = ("127.0.0.%d" % (10 + self.index)).encode()
        host = enet.Host(enet.Address(source, 0), 1, 2, 0, 0)
        plan = []
        for i in range(self.requests):
            plan.extend(kinds(self.version, self.index, i))
        plan.extend(("oversized", os.urandom(OVER_LIMIT), 0) for _ in range(self.oversized))
        random.shuffle(plan)
        at = 0
        peer = None
        while at < len(plan):
            if peer is None or peer.state != enet.PEER_STATE_CONNECTED:
                peer = self.connect(host)
                if peer is None:
                    time.sleep(0.2)
                    continue
                greeting = bytes([1]) + struct.pack("<IH", MAGIC, self.version)
                peer.send(0, enet.Packet(greeting, enet.PACKET_FLAG_RELIABLE))
            for _ in range(200):
                if at >= len(plan):
                    break
                _, data, channel = plan[at]
                flags = enet.PACKET_FLAG_RELIABLE if channel == 0 else enet.PACKET_FLAG_UNSEQUENCED
                if peer.send(channel, enet.Packet(data, flags)) < 0:
                    break
                at += 1
                self.sent += 1
            if self.mute:
                host.flush()
                time.sleep(0.001)
            else:
                event = host.service(1)
                while event.type != enet.EVENT_TYPE_NONE:
                    if event.type == enet.EVENT_TYPE_DISCONNECT:
                        self.disconnects += 1
                        peer = None
                        break
                    event = host.check_events()
            if self.mute and peer is not None:
                # A mute phone still learns that its link is gone, from ENet's own state.
                if peer.state in (enet.PEER_STATE_DISCONNECTED, enet.PEER_STATE_ZOMBIE):
                    self.disconnects += 1
                    peer = None
        host.flush()


def memory(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0]) / 1024.0
    return fields


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/release/apps/dribbix")
    parser.add_argument("--peers", type=int, default=4)
    parser.add_argument("--requests", type=int, default=10000, help="messages of each kind per phone")
    parser.add_argument("--oversized", type=int, default=20, help="messages over 4,096 bytes per phone")
    parser.add_argument("--protocol", type=int, default=2, help="the protocol version the phones greet with")
    parser.add_argument("--mute", action="store_true", help="hostile phones read nothing")
    parser.add_argument("--lobby", action="store_true", help="a lobby of 3 beside them instead of a match")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--settle", type=float, default=5.0, help="seconds after the phones stop")
    args = parser.parse_args()

    relay = subprocess.Popen([args.binary, "relay", "--listen", "127.0.0.1:0", "--status-every", "1"],
                             stdout=subprocess.PIPE, text=True)
    first = relay.stdout.readline().split()
    port = int(first[-1].rsplit(":", 1)[1])
    lines = []
    threading.Thread(target=lambda: lines.extend(iter(relay.stdout.readline, "")), daemon=True).start()
    time.sleep(0.5)
    start = memory(relay.pid)["VmRSS"]

    hostiles = [Hostile(i, port, args.requests, args.protocol, args.mute, args.oversized)
                for i in range(args.peers)]
    began = time.time()
    for h in hostiles:
        h.start()
    if args.lobby:
        match = [args.binary, "sim", "lobby", "--players", "3", "--seed", str(args.seed), "--json",
                 "--transport", "relay", "--relay", "127.0.0.1:%d" % port]
    else:
        match = [args.binary, "sim", "multiplayer", "--players", "3", "--rounds", "1", "--round-time", "10",
                 "--seed", str(args.seed), "--json", "--transport", "relay", "--relay", "127.0.0.1:%d" % port]
    game = subprocess.run(match, capture_output=True, text=True, timeout=600)
    for h in hostiles:
        h.join()
    flood_seconds = time.time() - began
    time.sleep(args.settle)
    end = memory(relay.pid)
    relay.terminate()
    relay.wait(timeout=10)

    print("relay memory: %.1f MB at the start, %.1f MB at its peak, %.1f MB after the phones stopped"
          % (start, end["VmHWM"], end["VmRSS"]))
    print("hostile phones: %d, each %d messages of each of 13 kinds and %d over 4,096 bytes (%s), in %.1f s"
          % (args.peers, args.requests, args.oversized, "reading nothing" if args.mute else "reading",
             flood_seconds))
    for h in hostiles:
        print("  phone %d: sent %d, connected %d times, disconnected %d times" %
              (h.index, h.sent, h.connects, h.disconnects))
    statuses = [line.strip() for line in lines if line.startswith("status")]
    if statuses:
        print("relay's last status: " + statuses[-1])
    print("match (%s) exit %d" % (" ".join(match[1:3]), game.returncode))
    try:
        summary = json.loads(game.stdout)
        if "winners_agree" in summary:
            print("  winners_agree: %s" % summary["winners_agree"])
            for phone in summary.get("phones", []):
                print("  %s scores %s" % (phone.get("name"), phone.get("scores")))
        else:
            for phone in summary.get("phones", []):
                print("  %s in_lobby %s join_ms %s" % (phone.get("name"), phone.get("in_lobby"),
                                                         phone.get("join_ms")))
    except ValueError:
        print(game.stdout[-2000:])
        print(game.stderr[-2000:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
