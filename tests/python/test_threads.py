"""Searches let go of Python's lock: other threads run meanwhile, two
searches side by side give what each gives alone, and Ctrl-C stops a long
search with KeyboardInterrupt."""

import os
import signal
import threading
import time

import pandas as pd

import quenfar

# Long enough to be running while the other thread counts: a few seconds of
# one core.
LONG = dict(start="2005-01-01", end="2006-12-31", p1=list(range(10)), p2=list(range(10)),
            aspects=list(range(16)), threads=1)


def test_python_runs_on_while_a_search_runs():
    """A thread that needs the lock counts its naps while the other thread
    is inside the search: held through the search, the lock would leave it
    one or two at most."""
    count = [0]
    during = {}
    started = threading.Event()

    def searching():
        started.set()
        before = count[0]
        during["events"] = len(quenfar.search("aspectarian", **LONG))
        during["naps"] = count[0] - before

    worker = threading.Thread(target=searching)
    worker.start()
    started.wait()
    while worker.is_alive():
        count[0] += 1
        time.sleep(0.001)
    worker.join()
    assert during["events"] > 1000
    assert during["naps"] >= 20, during


def test_two_searches_side_by_side_give_what_each_gives_alone():
    asks = [
        ("aspectarian", dict(start="2005-01-01", end="2005-06-30", p1=["Sun", "Moon", "Mars"],
                             p2=["Jupiter", "Saturn"], sidereal=True, tz="Asia/Kolkata", threads=1)),
        ("aspectarian", dict(start="2005-01-01", end="2005-06-30", p1=["Sun", "Moon", "Mars"],
                             p2=["Jupiter", "Saturn"], helio1=True, tz=5, threads=2)),
        ("declination-aspects", dict(start="2005-01-01", end="2005-06-30", p1=["Sun", "Moon"],
                                     p2=["Venus", "Mars"], aspects=["par", "c.p"], latitudes=True)),
    ]
    alone = [quenfar.search(command, **keywords) for command, keywords in asks]
    together = [None] * len(asks)

    def run(i):
        together[i] = quenfar.search(asks[i][0], **asks[i][1])

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(asks))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        assert len(a) > 5
        pd.testing.assert_frame_equal(a, b)
    assert not alone[0].equals(alone[1])


def test_ctrl_c_stops_a_long_search():
    """SIGINT from another thread a second into a search that would take
    minutes: KeyboardInterrupt, and the next search runs as usual."""
    timer = threading.Timer(1.0, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    try:
        quenfar.search("aspectarian", start="1900-01-01", end="2100-12-31", p1=list(range(21)),
                       p2=list(range(21)), aspects=list(range(16)))
    except KeyboardInterrupt:
        interrupted = True
    else:
        interrupted = False
    finally:
        timer.cancel()
    assert interrupted
    after = quenfar.search("lunations", start="2005-01-01", end="2005-01-31")
    assert list(after["phase"]) == ["Last Quarter", "New Moon", "First Quarter", "Full Moon"]
