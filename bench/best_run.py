#!/usr/bin/python3
"""best_run.py RUNS COMMAND: runs a shell command RUNS times; prints the best wall time in seconds
and the peak resident size of that run in KB (the child's own, from wait4), "SECONDS KB"."""
import os
import subprocess
import sys
import time


def main():
    runs, command = int(sys.argv[1]), sys.argv[2]
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen(['bash', '-c', 'exec ' + command], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        child.returncode = status
        if best is None or elapsed < best[0]:
            best = (elapsed, usage.ru_maxrss)
    print('%.6f %d' % best)


if __name__ == '__main__':
    main()
