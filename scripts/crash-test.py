#!/usr/bin/env python3
"""Kills the headless client with SIGKILL at random moments and checks that it starts again cleanly.

One data folder serves every run: the client's preferences and caches, its device id and the embedded
local backend's profile store. A first run signs in, creates the profile and fills the caches. Each trial
then starts the client, kills it at a random moment of its start-up (sign-in, game-data downloads and
their cache writes, texts), starts it once more and checks that this start
  - reaches the terms window or the main menu, with no error line and no store set aside as damaged,
  - signs in to the same account and plays the same profile (the backend holds exactly that one),
  - keeps the same device id, and leaves both SQLite stores passing their integrity check.
Prints each failing trial, then the number of trials and failures; exits 1 when any trial failed.

Usage: scripts/crash-test.py [--trials 100] [--client build/test/quornix-client] [--seed N] [--keep]
"""
import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

GOALS = ("[Trace] Window shown: TermsWindow", "[Trace] Scene loaded: 2 ")
# Frames of a whole run at 500 a second: past the goal, then a normal exit that saves the preferences.
RUN_FRAMES = 4000
DAMAGE = ("unreadable", "kept aside", "corrupt", "malformed")


def run_client(client, data, kill_after=None, timeout=120.0):
    """Runs the client to its normal exit, or kills it `kill_after` seconds in. Returns (lines, whether it
    reached its goal, seconds to the goal, exit status)."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0")
    # Line-buffered, so a killed run has written everything up to its last moment.
    proc = subprocess.Popen(["stdbuf", "-oL", client, "--data", data, "--fps", "500", "--frames", str(RUN_FRAMES)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True,
                            errors="replace")
    lines = []
    reached = threading.Event()
    started = time.monotonic()
    at_goal = [None]
    at_first_step = [None]

    def read():
        for line in proc.stdout:
            lines.append(line.rstrip("\n"))
            if at_first_step[0] is None and "[Start] Step 1/" in line:
                at_first_step[0] = time.monotonic() - started
            if at_goal[0] is None and any(goal in line for goal in GOALS):
                at_goal[0] = time.monotonic() - started
                reached.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    try:
        status = proc.wait(kill_after if kill_after is not None else timeout)
    except subprocess.TimeoutExpired:
        proc.send_signal(signal.SIGKILL)
        status = proc.wait()
    reader.join(5)
    run_client.first_step = at_first_step[0]
    return lines, at_goal[0] is not None, at_goal[0], status


def stage_of(lines):
    """Where a killed run was: the last start-up step it had started, or before the first."""
    stage = "before step 1"
    for line in lines:
        if "[Start] Step " in line and line.rstrip().endswith("started"):
            stage = "in " + line.split("[Start] ", 1)[1].split(" (")[0].rsplit(" started", 1)[0]
        elif any(goal in line for goal in GOALS):
            stage = "at the goal"
    return stage


def store_state(data):
    """(account ids, profile ids, integrity of both stores) read without changing the files."""
    def open_ro(name):
        return sqlite3.connect(f"file:{os.path.join(data, name)}?mode=ro", uri=True)

    state = {}
    try:
        db = open_ro("localbackend.sqlite")
        state["backend"] = db.execute("PRAGMA integrity_check").fetchone()[0]
        state["accounts"] = sorted(r[0] for r in db.execute("SELECT id FROM accounts"))
        state["profiles"] = sorted(r[0] for r in db.execute("SELECT id FROM profiles"))
        db.close()
    except sqlite3.Error as error:
        state["backend"] = f"unreadable: {error}"
    try:
        db = open_ro("preferences.sqlite")
        state["preferences"] = db.execute("PRAGMA integrity_check").fetchone()[0]
        db.close()
    except sqlite3.Error as error:
        state["preferences"] = f"unreadable: {error}"
    try:
        with open(os.path.join(data, "device-id"), encoding="utf-8", errors="replace") as f:
            state["device"] = f.read()
    except OSError:
        state["device"] = None
    return state


def problems_of(lines, reached, status, state, first):
    found = []
    if status != 0:
        found.append(f"exit status {status}")
    if not reached:
        found.append("did not reach the terms window or the main menu")
    for line in lines:
        if line.startswith("E ") or any(word in line for word in DAMAGE):
            found.append("log: " + line[:200])
    for store in ("backend", "preferences"):
        if state.get(store) != "ok":
            found.append(f"{store} store: {state.get(store)}")
    for key, what in (("accounts", "account"), ("profiles", "profile"), ("device", "device id")):
        if state.get(key) != first.get(key):
            found.append(f"{what} changed: {first.get(key)} -> {state.get(key)}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--client", default=os.path.join(os.path.dirname(__file__), "..", "build", "test",
                                                          "quornix-client"))
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    data = tempfile.mkdtemp(prefix="quornix-crash-")
    print(f"client {args.client}, data {data}, seed {seed}")

    lines, reached, to_goal, status = run_client(args.client, data)
    first = store_state(data)
    first_problems = problems_of(lines, reached, status, first, first)
    if first_problems or len(first.get("profiles", [])) != 1:
        print("the first start failed:\n  " + "\n  ".join(first_problems or ["no single profile"]))
        return 1
    to_first_step = run_client.first_step or 0.0
    print(f"first start: {to_first_step:.2f} s to step 1, {to_goal:.2f} s to the goal, "
          f"profile {first['profiles'][0]}")

    failures = 0
    stages = {}
    for trial in range(1, args.trials + 1):
        # Mostly inside the steps (sign-in, downloads and their cache writes), some in the launch itself.
        if rng.random() < 0.2:
            kill_after = rng.uniform(0.0, to_first_step)
        else:
            kill_after = rng.uniform(to_first_step, to_goal * 1.1)
        killed_lines, _, _, _ = run_client(args.client, data, kill_after=kill_after)
        stage = stage_of(killed_lines)
        stages[stage] = stages.get(stage, 0) + 1
        lines, reached, goal_time, status = run_client(args.client, data)
        found = problems_of(lines, reached, status, store_state(data), first)
        # The next kill aims at a start like this one (warm caches start faster than the first).
        if reached and run_client.first_step:
            to_first_step, to_goal = run_client.first_step, goal_time
        if found:
            failures += 1
            print(f"trial {trial}: killed at {kill_after:.3f} s {stage}, then:\n  " + "\n  ".join(found[:10]))
    print("killed: " + ", ".join(f"{count} {stage}" for stage, count in sorted(stages.items())))
    print(f"{args.trials} trials, {failures} failures")
    if not args.keep and failures == 0:
        subprocess.run(["rm", "-rf", data], check=False)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
