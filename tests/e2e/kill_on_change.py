#!/usr/bin/env python3
"""Kills a process (SIGKILL) as soon as a file it writes changes on disk.

  kill_on_change.py PATH PID DELAY_US [SECONDS]

Prints "watching" once it has looked at PATH, then polls PATH's inode, size and modification
time without pause; at the first change, waits DELAY_US microseconds and kills PID (PID 0:
prints "changed at MS", the wall-clock time in milliseconds, and kills nothing). A writer that replaces the file with a
rename shows its change only once the new file is whole; one that rewrites the file in
place shows it at its first write, so the kill lands while it writes. Prints "killed N us
after the change" or "ended first" (PID ended, or SECONDS (default 30) passed, unchanged).
"""
import os
import signal
import sys
import time


def look(path):
    try:
        s = os.stat(path)
        return (s.st_ino, s.st_size, s.st_mtime_ns)
    except FileNotFoundError:
        return None


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except (FileNotFoundError, ProcessLookupError):
        return False


def main():
    path, pid, delay_us = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    deadline = time.monotonic() + (float(sys.argv[4]) if len(sys.argv) > 4 else 30.0)
    before = look(path)
    print("watching", flush=True)
    polls = 0
    while look(path) == before:
        polls += 1
        # The process check costs more than a stat; a few hundred stats between two is
        # still well under a millisecond.
        if polls % 256 == 0 and ((pid and not alive(pid)) or time.monotonic() > deadline):
            print("ended first")
            return
    changed = time.perf_counter()
    if pid == 0:
        print("changed at %d" % (time.time() * 1000))
        return
    while (time.perf_counter() - changed) * 1e6 < delay_us:
        pass
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        print("ended first")
        return
    print("killed %d us after the change" % ((time.perf_counter() - changed) * 1e6))


if __name__ == "__main__":
    main()
