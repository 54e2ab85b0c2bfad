#!/usr/bin/env python3
"""Worst share of a crew one obstacle removes within one second, per level.

Plays every level with the autopilot at a skill, once per seed 1..N, with the trace on, and
reads the trace's "hit" records (one per follower an obstacle takes, with the crew's size
just before). Windows that start with fewer than --min-crew followers are left out: there,
one touch is already a third. Exit 1 when any level's worst share is above a third.

usage: tools/levels/bursts.py [--skill casual] [--runs 20] [--min-crew 6] [--levels DIR]
"""
import argparse
import collections
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def play(seed, args, folder):
    trace = os.path.join(folder, f"run{seed}.trace")
    command = [args.crewrun, "bot", "--all", "--skill", args.skill, "--seed", str(seed),
               "--trace", trace]
    if args.levels:
        command += ["--levels", args.levels]
    subprocess.run(command, cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return trace


def worst_bursts(trace, min_crew, worst):
    scene, hits = None, []

    def close():
        by_obstacle = collections.defaultdict(list)
        for time, obstacle, crew in hits:
            by_obstacle[obstacle].append((time, crew))
        for obstacle, taken in by_obstacle.items():
            for i, (start, crew) in enumerate(taken):
                if crew < min_crew:
                    continue
                count = sum(1 for t, _ in taken[i:] if t - start < 1.0)
                share = count / crew
                if share > worst[scene][0]:
                    worst[scene] = (share, obstacle, count, crew)

    with open(trace) as f:
        for line in f:
            record = json.loads(line)
            if record["kind"] == "scene" and record.get("phase") == "loaded":
                if scene:
                    close()
                scene, hits = record["name"], []
            elif record["kind"] == "hit":
                hits.append((record["time"], record["obstacle"], record["followers"]))
    if scene:
        close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--skill", default="casual")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--min-crew", type=int, default=6)
    parser.add_argument("--levels", help="a level folder to play instead of the project's")
    parser.add_argument("--crewrun", default=os.path.join(ROOT, "build/bin/crewrun"))
    args = parser.parse_args()
    worst = collections.defaultdict(lambda: (0.0, None, 0, 0))
    with tempfile.TemporaryDirectory() as folder:
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            traces = list(pool.map(lambda s: play(s, args, folder), range(1, args.runs + 1)))
        for trace in traces:
            worst_bursts(trace, args.min_crew, worst)
    failed = False
    for scene in sorted(s for s in worst if s != "Start"):
        share, obstacle, count, crew = worst[scene]
        over = share > 1 / 3 + 1e-9
        failed = failed or over
        where = f"{obstacle} took {count} of {crew}" if obstacle else "no obstacle hit"
        print(f"{scene}: worst {share:.0%} in one second ({where}){'  > a third' if over else ''}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
