#!/usr/bin/env python3
"""Samples one thread's scheduler figures until it ends, for fixlatency.py --sched.

Every few milliseconds one line: the monotonic time in us (the clock of svboardd's timing log), the
thread's time on a processor and its time waiting for one, both in ns since it started.

  schedsample.py TID OUT [--every-ms MS]

TID is a thread id (a process id is its main thread); the sampling ends when the thread does.
"""
import argparse
import sys
import time


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("tid", type=int)
    ap.add_argument("out")
    ap.add_argument("--every-ms", type=float, default=5.0)
    a = ap.parse_args()
    path = f"/proc/{a.tid}/task/{a.tid}/schedstat"
    try:
        # Line by line: the reader may start as soon as the thread is gone.
        out = open(a.out, "w", encoding="ascii", buffering=1)
    except OSError as e:
        print(f"schedsample: cannot write {a.out}: {e.strerror}", file=sys.stderr)
        return 1
    with out:
        while True:
            try:
                with open(path, encoding="ascii") as f:
                    fields = f.read().split()
            except OSError:
                break
            if len(fields) >= 2:
                out.write(f"{time.monotonic_ns() // 1000} {fields[0]} {fields[1]}\n")
            time.sleep(a.every_ms / 1000.0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
