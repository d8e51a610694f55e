#!/usr/bin/env bash
# Matches of phone processes (`sim multiplayer --processes`) under mobile conditions, each in a network
# namespace of its own: nftables drops LOSS % of the UDP packets on its loopback (every hop to or from
# the relay crosses it once), and a delay proxy (delay_proxy.py) adds DELAY +- JITTER ms per hop.
# One line per match: seed, exit code, winners_agree, every phone's lobby_at_s (seconds from launch to its lobby), and the
# faults the run named.
#   bench/netem/match_conditions.sh BINARY LOSS DELAY JITTER FIRST_SEED LAST_SEED [extra sim args...]
set -uo pipefail
bin=$(realpath "$1") loss=$2 delay=$3 jitter=$4 first=$5 last=$6
shift 6
here=$(dirname "$(realpath "$0")")
for seed in $(seq "$first" "$last"); do
  dir=$(mktemp -d)
  PATH="$PATH:/usr/sbin:/sbin" unshare --user --map-root-user --net bash -c '
    set -u
    bin=$1 loss=$2 delay=$3 jitter=$4 seed=$5 dir=$6 here=$7
    shift 7
    ip link set lo up
    nft add table inet loss
    nft add chain inet loss out "{ type filter hook output priority 0; }"
    [ "$loss" -gt 0 ] && nft add rule inet loss out oifname lo meta l4proto udp numgen random mod 100 "<" "$loss" drop
    relay=""
    if [ "$delay" -gt 0 ]; then
      "$bin" relay --listen 127.0.0.1:47150 --status-every 0 >"$dir/relay.out" 2>&1 &
      python3 "$here/delay_proxy.py" --listen 127.0.0.1:47151 --relay 127.0.0.1:47150 \
        --delay "$delay" --jitter "$jitter" --seed "$seed" &
      for _ in $(seq 100); do grep -q "listening on" "$dir/relay.out" 2>/dev/null && break; sleep 0.1; done
      relay="--relay 127.0.0.1:47151"
    fi
    "$bin" --data-dir "$dir/data" sim multiplayer --processes --players 3 --seed "$seed" --json $relay "$@" \
      >"$dir/out.json" 2>"$dir/err.txt"
    echo $? >"$dir/rc"
    kill $(jobs -p) 2>/dev/null
    wait
  ' _ "$bin" "$loss" "$delay" "$jitter" "$seed" "$dir" "$here" "$@"
  python3 - "$seed" "$dir" <<'PY'
import json, sys
seed, d = sys.argv[1], sys.argv[2]
rc = open(d + "/rc").read().strip() if __import__("os").path.exists(d + "/rc") else "-"
try:
    s = json.load(open(d + "/out.json"))
    agree = s["winners_agree"]
    joins = [p["lobby_at_s"] for p in s["phones"]]
except Exception:
    agree, joins = None, []
faults = [l.strip() for l in open(d + "/err.txt") if l.startswith("error:")]
print(seed, rc, agree, joins, "; ".join(faults))
PY
  rm -rf "$dir"
done
