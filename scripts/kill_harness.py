#!/usr/bin/env python3
"""Kill harness: kills `lastfuse autoplay --save` at random moments and checks every save.

Run by hand (not part of the tests), after `./dev build`:

    scripts/kill_harness.py [--trials 1000] [--workers 4] [--binary build/default/app/lastfuse]

Each trial plays one seeded mission run twice from the same save: once to the end on a copy, whose
transcript lists every saved key that changed, frame by frame ("T  saved KEY = VALUE"); and once
on the save itself, killed with SIGKILL after a random time within the run. The killed save must
then pass SQLite's integrity check, open in the game without being taken for damaged, and hold
exactly the values it started with plus those of a whole number of the run's first frames: never
half a frame, never a value older than one it already held. The next trial goes on from that save.
The counts are printed at the end; the exit status is 1 when any check failed.
"""

import argparse
import collections
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

SAVED = re.compile(r"^\s*([0-9.]+)  saved (.+?) = (.*)$")
# Keys that a run without purchases only ever raises.
RISING = ("Points", "HighScore", "Gold")


def read_save(path):
    """(integrity, {key: value}) as SQLite sees the file and its journal."""
    db = sqlite3.connect(path)
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        # Killed before its first commit, a new save has no table yet: it holds nothing.
        has_table = db.execute(
            "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'").fetchone()[0]
        rows = db.execute("SELECT key, kind, value FROM prefs").fetchall() if has_table else []
    finally:
        db.close()
    return integrity, {key: (kind, value) for key, kind, value in rows}


def same(stored, shown):
    kind, value = stored
    if kind == 1:
        return abs(float(value) - float(shown)) <= 1e-6 * max(1.0, abs(float(shown)))
    return str(value) == shown


def frames_of(transcript):
    """The saved changes of each frame, in order: [{key: shown value}]."""
    frames = collections.OrderedDict()
    for line in transcript.splitlines():
        match = SAVED.match(line)
        if match:
            frames.setdefault(match.group(1), {})[match.group(2)] = match.group(3)
    return list(frames.values())


def copy_save(source, target):
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(target + suffix):
            os.remove(target + suffix)
        if os.path.exists(source + suffix):
            shutil.copyfile(source + suffix, target + suffix)


def matching_prefix(start, frames, now):
    """The number of whole frames that take `start` to `now`, or None."""
    state = {key: lambda stored, v=value: stored == v for key, value in start.items()}
    for k in range(len(frames) + 1):
        if k > 0:
            for key, shown in frames[k - 1].items():
                state[key] = lambda stored, v=shown: same(stored, v)
        if set(state) == set(now) and all(state[key](now[key]) for key in now):
            return k
    return None


def worker(index, trials, binary, folder, seed, counts, failures):
    rng = random.Random(seed)
    save = os.path.join(folder, f"save{index}.db")
    reference = os.path.join(folder, f"reference{index}.db")
    highest = {}
    for trial in range(trials):
        mission = rng.randint(1, 7)
        level = rng.randint(1, 25)
        run_seed = rng.randint(1, 10**9)
        command = [binary, "autoplay", "--mission", str(mission), "--level", str(level),
                   "--seed", str(run_seed)]
        where = f"worker {index} trial {trial} ({' '.join(command[1:])})"
        start = read_save(save)[1] if os.path.exists(save) else {}

        copy_save(save, reference)
        began = time.monotonic()
        played = subprocess.run(command + ["--save", reference], capture_output=True, text=True)
        length = time.monotonic() - began
        if played.returncode != 0 or "damaged" in played.stdout:
            failures.append(f"{where}: the reference run failed: {played.stdout[:300]}")
            counts["reference failed"] += 1
            continue
        frames = frames_of(played.stdout)
        # What the scene wrote as it opened, before the transcript began, is committed with the
        # first frame: the values that the reference holds but the transcript does not explain.
        final = read_save(reference)[1]
        in_frames = {key for frame in frames for key in frame}
        opening = {key: str(value[1]) for key, value in final.items()
                   if key not in in_frames and start.get(key) != value}
        if opening:
            if frames:
                frames[0] = {**opening, **frames[0]}
            else:
                frames = [opening]
        if matching_prefix(start, frames, final) != len(frames):
            # The transcript does not tell every write of this run; its save is not checked.
            counts["transcript incomplete"] += 1

        child = subprocess.Popen(command + ["--save", save], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.0, length * 1.1))
        if child.poll() is None:
            child.send_signal(signal.SIGKILL)
            counts["killed"] += 1
        else:
            counts["ended before the kill"] += 1
        child.wait()

        integrity, now = read_save(save)
        counts["saves checked"] += 1
        if integrity != "ok":
            counts["corrupt"] += 1
            failures.append(f"{where}: integrity check: {integrity}")
            continue
        k = matching_prefix(start, frames, now)
        if k is None:
            counts["half frame or lost value"] += 1
            failures.append(f"{where}: the save is no whole-frame prefix of the run")
        elif k == 0:
            counts["killed before its first write"] += 1
        elif k == len(frames):
            counts["every frame kept"] += 1
        else:
            counts["killed between frames"] += 1
        for key in RISING:
            if key in now and now[key][0] == 0:
                if now[key][1] < highest.get(key, now[key][1]):
                    counts["backwards"] += 1
                    failures.append(f"{where}: {key} went back to {now[key][1]}")
                highest[key] = max(highest.get(key, now[key][1]), now[key][1])
        # The game itself must take it for a sound save.
        opened = subprocess.run([binary, "prefs", "list", "--save", save], capture_output=True,
                                text=True)
        if opened.returncode != 0 or opened.stderr:
            counts["refused by the game"] += 1
            failures.append(f"{where}: prefs list: {opened.stderr.strip()[:300]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--trials", type=int, default=1000)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--binary", default="build/default/app/lastfuse")
    parser.add_argument("--seed", type=int, default=2024)
    args = parser.parse_args()
    counts = collections.Counter()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lastfuse_kill_") as folder:
        share = [args.trials // args.workers + (i < args.trials % args.workers)
                 for i in range(args.workers)]
        with ThreadPoolExecutor(args.workers) as pool:
            jobs = [pool.submit(worker, i, n, args.binary, folder, args.seed + i, counts, failures)
                    for i, n in enumerate(share)]
            for job in jobs:
                job.result()
    print(f"trials: {args.trials}")
    for name in ("saves checked", "killed", "ended before the kill",
                 "killed before its first write", "killed between frames", "every frame kept",
                 "corrupt", "half frame or lost value", "backwards", "refused by the game",
                 "reference failed", "transcript incomplete"):
        print(f"{name}: {counts[name]}")
    for failure in failures[:20]:
        print(failure, file=sys.stderr)
    bad = ("corrupt", "half frame or lost value", "backwards", "refused by the game",
           "reference failed")
    return 1 if any(counts[name] for name in bad) else 0


if __name__ == "__main__":
    sys.exit(main())
