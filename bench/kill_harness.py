#!/usr/bin/env python3
"""Kills headless games with SIGKILL at random moments and checks what the data folder kept.

Three scenarios, each started from a copy of a prepared data folder:
  first_start  an Adventure level from an empty folder: the first-start table is written at launch;
  round_end    the second Classic level from a folder that has played the first: XP, the next unlock and
               the stars are written when the round ends;
  free_style   thirty Free Style throws from the same folder: XP and a new best at every basket.
A game is deterministic for its seed, so a killed game is the reference game (the same one played to its
end) cut short. Half the kills come within 3 ms after a log line that the game writes just before a
write to the store (the first start, the round's end, a basket), the others anywhere in its run. After each kill
the folder is read with `dribbix prefs dump --json` and:
  torn        a value that is damaged (does not unscramble), or a store that does not open;
  lost        a value of the prepared folder that went back (XP, an unlock, stars, the best score);
  half_saved  a result kept in part: for the first start some keys without the others; for a round end
              XP without its unlock and stars (or the reverse); for Free Style an XP total and best score
              that no basket of the reference game left together; in the leaderboards a basket's XP report
              without its best-score report.
All three counts must be 0. Only the binary given is run, on folders below a temporary folder.

  bench/kill_harness.py --binary build/release/apps/dribbix --trials 1000 --jobs 4
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

GAME = {
    "first_start": ["sim", "adventure", "--level", "LEVEL_CLASSIC", "--size", "floor", "--ball", "classic",
                    "--seed", "4", "--skill", "1"],
    "round_end": ["sim", "adventure", "--level", "LEVEL_CLASSIC_SENIOR", "--size", "floor", "--ball",
                  "classic", "--seed", "5", "--skill", "1"],
    "free_style": ["sim", "freestyle", "--size", "floor", "--ball", "classic", "--seed", "6", "--skill", "1",
                   "--throws", "30"],
}
# Log lines that mark a write of each scenario's result.
MARKS = {
    "first_start": "HAS_PLAYED does not exist",
    "round_end": "Level Finished!",
    "free_style": "Submit Score result",
}
ROUND_KEYS = ["XP", "SCENE_CLASSIC_TORVEL_UNLOCKED", "SCENE_CLASSIC_SENIOR_STAR_COUNT"]
PROGRESS_KEYS = ["XP", "SCENE_CLASSIC_SENIOR_UNLOCKED", "SCENE_CLASSIC_STAR_COUNT", "FREE_STYLE_HIGH_SCORE",
                 "SCENE_CLASSIC_TORVEL_UNLOCKED", "SCENE_CLASSIC_SENIOR_STAR_COUNT"]
RUN_TIMEOUT_S = 60
# Kills after a marking line fall within this many seconds of it: the write follows the line at once.
MARK_WINDOW_S = 0.003


def run(binary, folder, args):
    return subprocess.run([binary, "--data-dir", folder] + args, capture_output=True, text=True,
                          timeout=RUN_TIMEOUT_S)


def dump(binary, folder):
    """The stored values by constant (None: missing), or None when the store cannot be read."""
    out = run(binary, folder, ["prefs", "dump", "--json"])
    if out.returncode != 0:
        return None
    rows = json.loads(out.stdout)
    return {r["constant"]: ("DAMAGED" if r.get("damaged") else r["value"]) for r in rows}


def number(values, key):
    v = values.get(key)
    return int(v) if v not in (None, "DAMAGED") else None


def board_history(folder):
    path = os.path.join(folder, "leaderboard.sqlite")
    if not os.path.exists(path):
        return []
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
        return db.execute("SELECT board, score FROM score_history ORDER BY id").fetchall()


def timed_reference(binary, folder, scenario):
    """Plays the scenario to its end; the seconds after launch of each marking log line, and the run's
    length."""
    start = time.monotonic()
    proc = subprocess.Popen([binary, "--data-dir", folder] + GAME[scenario] + ["--log"], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    marks = []
    for line in proc.stderr:
        if MARKS[scenario] in line:
            marks.append(time.monotonic() - start)
    proc.wait(timeout=RUN_TIMEOUT_S)
    if proc.returncode != 0:
        sys.exit(f"reference {scenario} failed: {proc.stdout.read()}")
    return marks, time.monotonic() - start


class Scenario:
    def __init__(self, binary, root, name, base):
        self.name = name
        self.base = base
        ref = os.path.join(root, "reference_" + name)
        if base:
            shutil.copytree(base, ref)
        self.before = dump(binary, ref) if base else {}
        self.marks, self.length = timed_reference(binary, ref, name)
        self.after = dump(binary, ref)
        self.history_before = board_history(base) if base else []
        self.history = board_history(ref)
        self.valid_free_style = self.free_style_states()

    def free_style_states(self):
        """(XP, best) after each basket of the reference game, and before the first."""
        xp = number(self.before, "XP") if self.before else 0
        best = number(self.before, "FREE_STYLE_HIGH_SCORE") if self.before else 0
        states = {(xp, best)}
        for board, score in self.history[len(self.history_before):]:
            if "xp" in board.lower():
                xp = score
            else:
                best = score
            states.add((xp, best))
        return states

    def kill_moment(self, rng):
        """(n, seconds): kill seconds after the game's n-th marking log line; n = 0: after launch."""
        if self.marks and rng.random() < 0.5:
            return rng.randint(1, len(self.marks)), rng.uniform(0.0, MARK_WINDOW_S)
        return 0, rng.uniform(0.0, self.length)


def check(binary, scenario, folder):
    """The faults found in a killed game's folder, (torn, lost, half_saved), and whether the kill came
    after the scenario's write (the first-start table, the round's result, a basket)."""
    values = dump(binary, folder)
    if values is None:
        return (1, 0, 0), False
    torn = sum(1 for v in values.values() if v == "DAMAGED")
    lost = 0
    for key in PROGRESS_KEYS:
        old, new = number(scenario.before, key), number(values, key)
        if old is not None and (new is None or new < old):
            lost += 1
    half = 0
    if scenario.name == "first_start":
        present = [k for k, v in values.items() if v is not None]
        if present and len(present) != len(values):
            half = 1
        written = bool(present)
    elif scenario.name == "round_end":
        now = tuple(values.get(k) for k in ROUND_KEYS)
        written = now == tuple(scenario.after.get(k) for k in ROUND_KEYS)
        if not written and now != tuple(scenario.before.get(k) for k in ROUND_KEYS):
            half = 1
    else:
        now = (number(values, "XP"), number(values, "FREE_STYLE_HIGH_SCORE"))
        written = now != (number(scenario.before, "XP"), number(scenario.before, "FREE_STYLE_HIGH_SCORE"))
        if now not in scenario.valid_free_style:
            half = 1
        # The leaderboards: a prefix of the reference's reports that ends with a whole basket.
        history = board_history(folder)
        reference = scenario.history
        if history != reference[:len(history)]:
            half += 1
        elif len(history) < len(reference) and "xp" not in reference[len(history)][0].lower():
            half += 1
    return (torn, lost, half), written


def trial(binary, root, scenario, index, rng):
    folder = os.path.join(root, f"trial_{index}")
    if scenario.base:
        shutil.copytree(scenario.base, folder)
    mark, after = scenario.kill_moment(rng)
    proc = subprocess.Popen([binary, "--data-dir", folder] + GAME[scenario.name] + ["--log"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE if mark else subprocess.DEVNULL)
    if mark:
        # The kill follows the game's own progress, whatever the load of the machine.
        seen = 0
        while seen < mark:
            line = proc.stderr.readline()
            if not line:
                break
            seen += MARKS[scenario.name].encode() in line
    time.sleep(after)
    killed = proc.poll() is None
    if killed:
        proc.send_signal(signal.SIGKILL)
    proc.wait(timeout=RUN_TIMEOUT_S)
    faults, written = check(binary, scenario, folder)
    shutil.rmtree(folder, ignore_errors=True)
    return scenario.name, killed and written, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/release/apps/dribbix")
    parser.add_argument("--trials", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    root = tempfile.mkdtemp(prefix="dribbix-kills-")
    try:
        played = os.path.join(root, "played")
        if run(binary, played, GAME["first_start"]).returncode != 0:
            sys.exit("cannot prepare the played folder")
        scenarios = [Scenario(binary, root, "first_start", None), Scenario(binary, root, "round_end", played),
                     Scenario(binary, root, "free_style", played)]
        rng = random.Random(args.seed)
        plans = [(scenarios[i % 3], i, random.Random(rng.random())) for i in range(args.trials)]
        # killed_after_write: killed while running, with the scenario's write already on disk.
        totals = {s.name: {"trials": 0, "killed_after_write": 0, "torn": 0, "lost": 0, "half_saved": 0}
                  for s in scenarios}
        lock = threading.Lock()
        started = time.monotonic()
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for done, (name, killed_after_write, (torn, lost, half)) in enumerate(
                    pool.map(lambda p: trial(binary, root, *p), plans), 1):
                with lock:
                    t = totals[name]
                    t["trials"] += 1
                    t["killed_after_write"] += int(killed_after_write)
                    t["torn"] += torn
                    t["lost"] += lost
                    t["half_saved"] += half
                if done % 100 == 0:
                    print(f"{done}/{args.trials} trials, {time.monotonic() - started:.0f} s", file=sys.stderr)
        print(json.dumps({"trials": args.trials, "scenarios": totals}, indent=2))
        bad = sum(t["torn"] + t["lost"] + t["half_saved"] for t in totals.values())
        return 1 if bad else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
