#!/usr/bin/env python3
"""Per-fix latency of the console from the simulated board's timing log (svboardd --timing).

Each fix counts from the moment the board sent it to the first section command the console put on
can0 after it: how long the console kept the fix waiting before its sections followed. A fix that
no section command follows before the next fix goes out and that the console then makes up with
fewer commands than fixes counts as never answered: the console handles each fix with one command,
so over the run the fixes beyond the commands are the ones it skipped.

  fixlatency.py TIMING_LOG [--skip-seconds S] [--label TEXT] [--sched SCHED_LOG]

The first S seconds (default 5) are left out: the console starts its job there. With a log of the
console's GUI thread from schedsample.py, the slowest fixes are listed with how long that thread
waited for a processor while each was pending, so that the console's own stalls can be told apart
from a busy machine's.
"""
import argparse
import bisect
import sys

SECTION_ID = "18EFFFC0"


def read_log(path):
    fixes, commands = [], []
    with open(path, encoding="ascii", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2 or not parts[0].isdigit():
                continue
            t = int(parts[0])
            if parts[1] == "fix":
                fixes.append(t)
            elif len(parts) == 3 and "#" in parts[2]:
                ident, data = parts[2].split("#", 1)
                # Section command: the section states, first byte 0.
                if ident == SECTION_ID and data.startswith("00") and len(data) >= 8:
                    commands.append(t)
    return fixes, commands


def percentile(sorted_values, p):
    if not sorted_values:
        return float("nan")
    k = max(0, min(len(sorted_values) - 1, int(round(p / 100.0 * len(sorted_values) + 0.5)) - 1))
    return sorted_values[k]


def read_sched(path):
    samples = []
    with open(path, encoding="ascii", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and all(p.isdigit() for p in parts):
                samples.append((int(parts[0]), int(parts[1]), int(parts[2])))
    return samples


def waited_between(samples, times, start_us, end_us):
    """ms the thread waited for a processor from the last sample at or before start_us to the first
    at or after end_us (so the window may be a sample wider than asked)."""
    i = max(0, bisect.bisect_right(times, start_us) - 1)
    j = min(len(samples) - 1, bisect.bisect_left(times, end_us))
    if not samples or j <= i:
        return float("nan")
    return (samples[j][2] - samples[i][2]) / 1e6


def analyse(fixes, commands, skip_us):
    if not fixes or not commands:
        return None
    start = fixes[0] + skip_us
    fixes = [t for t in fixes if t >= start]
    # Only fixes the console could have answered: before its last command.
    fixes = [t for t in fixes if t <= commands[-1]]
    latencies = []
    slowest = []
    for t in fixes:
        i = bisect.bisect_left(commands, t)
        latencies.append((commands[i] - t) / 1000.0)
        slowest.append((commands[i] - t, t, commands[i]))
    slowest.sort(reverse=True)
    window = [c for c in commands if fixes and fixes[0] <= c <= commands[-1]]
    missed = max(0, len(fixes) - len(window))
    latencies.sort()
    return {
        "fixes": len(fixes),
        "median": percentile(latencies, 50),
        "p99": percentile(latencies, 99),
        "max": latencies[-1] if latencies else float("nan"),
        "over50": sum(1 for v in latencies if v > 50.0),
        "missed": missed,
        "slowest": slowest[:5],
        "start": fixes[0] - skip_us if fixes else 0,
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("log")
    ap.add_argument("--skip-seconds", type=float, default=5.0)
    ap.add_argument("--label", default="console")
    ap.add_argument("--sched")
    a = ap.parse_args()
    try:
        fixes, commands = read_log(a.log)
    except OSError as e:
        print(f"fixlatency: cannot read {a.log}: {e.strerror}", file=sys.stderr)
        return 1
    r = analyse(fixes, commands, int(a.skip_seconds * 1e6))
    if r is None:
        print(f"fixlatency: {a.log} holds {len(fixes)} fixes and {len(commands)} section commands: nothing to measure",
              file=sys.stderr)
        return 1
    print(f"{a.label}: {r['fixes']} fixes, latency median {r['median']:.1f} ms, p99 {r['p99']:.1f} ms, "
          f"max {r['max']:.1f} ms, {r['over50']} over 50 ms, {r['missed']} never answered")
    if a.sched:
        try:
            samples = read_sched(a.sched)
        except OSError as e:
            print(f"fixlatency: cannot read {a.sched}: {e.strerror}", file=sys.stderr)
            return 1
        times = [s[0] for s in samples]
        parts = []
        for lat, fix, cmd in r["slowest"]:
            parts.append(f"{(fix - r['start']) / 1e6:.1f} s: {lat / 1000.0:.1f} ms "
                         f"(waited {waited_between(samples, times, fix, cmd):.1f})")
        print(f"{a.label}: slowest fixes, with the GUI thread's wait for a processor meanwhile in ms: "
              + ", ".join(parts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
