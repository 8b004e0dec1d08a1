#!/usr/bin/env python3
"""Per-fix latency of the console from the simulated board's timing log (svboardd --timing).

Each fix counts from the moment the board sent it to the first section command the console put on
can0 after it: how long the console kept the fix waiting before its sections followed. A fix that
no section command follows before the next fix goes out and that the console then makes up with
fewer commands than fixes counts as never answered: the console handles each fix with one command,
so over the run the fixes beyond the commands are the ones it skipped.

  fixlatency.py TIMING_LOG [--skip-seconds S] [--label TEXT]

The first S seconds (default 5) are left out: the console starts its job there.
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


def analyse(fixes, commands, skip_us):
    if not fixes or not commands:
        return None
    start = fixes[0] + skip_us
    fixes = [t for t in fixes if t >= start]
    # Only fixes the console could have answered: before its last command.
    fixes = [t for t in fixes if t <= commands[-1]]
    latencies = []
    for t in fixes:
        i = bisect.bisect_left(commands, t)
        latencies.append((commands[i] - t) / 1000.0)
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
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("log")
    ap.add_argument("--skip-seconds", type=float, default=5.0)
    ap.add_argument("--label", default="console")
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
