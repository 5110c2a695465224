"""A year's W1 (Sun..Pluto in both sets, the six default aspects, time zone
0, 2005) through the Python module against quenfar-cli with --json: the CPU
time of quenfar.search (the search and the DataFrame) against that of the
whole quenfar-cli run (the search, the listing, the data files and the JSON
file), the median of several runs each; then two searches in two Python
threads against one alone, each on one thread.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_vs_shell.py [build/bin/quenfar-cli] [RUNS]
"""

import os
import resource
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import quenfar

CLI = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "bin",
                                                          "quenfar-cli")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
BODIES = ["Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"]
W1 = dict(start="2005-01-01", end="2005-12-31", tz=0, p1=BODIES, p2=BODIES,
          aspects=["000", "060", "090", "120", "150", "180"])
W1_WORDS = ["aspectarian", "--start", "2005-01-01", "--end", "2005-12-31", "--tz", "0", "--p1", ",".join(BODIES),
            "--p2", ",".join(BODIES), "--aspects", "000,060,090,120,150,180"]


def children_cpu():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def shell_run(folder, threads=None):
    extra = ["--threads", str(threads)] if threads else []
    before = children_cpu()
    subprocess.run([CLI] + W1_WORDS + extra + ["--json", os.path.join(folder, "w1.jsonl"), "--out", folder],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return children_cpu() - before


def python_run(threads=None):
    before = time.process_time()
    frame = quenfar.search("aspectarian", **W1, threads=threads)
    return time.process_time() - before, len(frame)


def main():
    with tempfile.TemporaryDirectory() as folder:
        shell_run(folder)  # the files read once, as for the Python runs below
        python_run()
        for threads in (None, 1):
            shell = statistics.median(shell_run(folder, threads) for _ in range(RUNS))
            runs = [python_run(threads) for _ in range(RUNS)]
            python = statistics.median(cpu for cpu, _ in runs)
            print("W1, %s: %d events; CPU: quenfar-cli --json %.3f s, quenfar.search %.3f s: %.2fx" % (
                "every core" if threads is None else "one thread", runs[0][1], shell, python, python / shell))

    def wall(count):
        threads = [threading.Thread(target=quenfar.search, args=("aspectarian",), kwargs=dict(W1, threads=1))
                   for _ in range(count)]
        start = time.perf_counter()
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        return time.perf_counter() - start

    def shell_wall(count, folder):
        start = time.perf_counter()
        runs = [subprocess.Popen([CLI] + W1_WORDS + ["--threads", "1", "--out", os.path.join(folder, str(i))],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for i in range(count)]
        for run in runs:
            run.wait()
        return time.perf_counter() - start

    one = statistics.median(wall(1) for _ in range(RUNS))
    two = statistics.median(wall(2) for _ in range(RUNS))
    print("W1 on one thread each: one search %.3f s, two in two Python threads %.3f s: %.2fx (on %d cores)" % (
        one, two, two / one, os.cpu_count()))
    with tempfile.TemporaryDirectory() as folder:
        one = statistics.median(shell_wall(1, folder) for _ in range(RUNS))
        two = statistics.median(shell_wall(2, folder) for _ in range(RUNS))
    print("the same with quenfar-cli: one run %.3f s, two processes side by side %.3f s: %.2fx; load average %.1f" % (
        one, two, two / one, os.getloadavg()[0]))


if __name__ == "__main__":
    main()
