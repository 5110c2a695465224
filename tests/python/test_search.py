"""quenfar.search against quenfar-cli: every command gives the events of the
shell's --json with the same values; refusals raise with the shell's
message; nothing is written unless asked, and what is asked for is written
as the shell writes it."""

import datetime as dt
import math
import os
import shutil
import subprocess
import sys
import textwrap

import pandas as pd
import pytest

import quenfar

YEAR = ["--start", "2005-01-01", "--end", "2005-12-31"]
OCTOBER = ["--start", "2005-10-01", "--end", "2005-10-31"]
Y = dict(start="2005-01-01", end="2005-12-31")
O = dict(start=dt.date(2005, 10, 1), end=dt.datetime(2005, 10, 31))

# Every search command: its arguments in the shell, and the same in Python's
# own forms (lists, dates, numbers, switches).
SEARCHES = [
    ("aspectarian",
     OCTOBER + ["--tz", "Europe/Berlin", "--p1", "Sun,Moon", "--p2", "Mars,Jupiter", "--aspects", "000,090,180",
                "--natal-too", "--natal-local", "1949-09-22 18:43", "--natal-zone", "Europe/Berlin"],
     dict(O, tz="Europe/Berlin", p1=["Sun", "Moon"], p2=("Mars", "Jupiter"), aspects=["000", 90, "180"],
          natal_too=True, natal_local=dt.datetime(1949, 9, 22, 18, 43), natal_zone="Europe/Berlin")),
    ("ingresses", YEAR + ["--p1", "Sun,Mercury,Venus"], dict(Y, p1="Sun,Mercury,Venus")),
    ("ingresses", YEAR + ["--p1", "Mars,Jupiter", "--sidereal", "--helio1"],
     dict(Y, p1=[4, 5], sidereal=True, helio1=True, helio2=False)),
    ("direction-change", YEAR + ["--p1", "Mercury,Mars"], dict(Y, p1=["Mercury", "Mars"])),
    ("declination-aspects", OCTOBER + ["--p1", "Sun,Moon", "--p2", "Venus,Mars", "--aspects", "par,c.p"],
     dict(O, p1=["Sun", "Moon"], p2=["Venus", "Mars"], aspects=["par", "c.p"])),
    ("declination-zero-cross", OCTOBER + ["--p1", "Moon,Sun"], dict(O, p1=["Moon", "Sun"])),
    ("max-declination", OCTOBER + ["--p1", "Moon,Venus", "--latitudes"], dict(O, p1=["Moon", "Venus"], latitudes=True)),
    ("declination-30", OCTOBER + ["--p1", "Sun,Moon", "--p2", "Mars,Venus"],
     dict(O, p1=["Sun", "Moon"], p2=["Mars", "Venus"])),
    ("buttons-1-and-4",
     OCTOBER + ["--p1", "Moon", "--p2", "Venus,Mars", "--aspects", "000,090,par", "--natal-date", "1949-09-22",
                "--natal-time", "16.43", "--natal-too"],
     dict(O, p1=["Moon"], p2=["Venus", "Mars"], aspects=["000", "090", "par"], natal_date=dt.date(1949, 9, 22),
          natal_time=dt.time(16, 43), natal_too=True)),
    ("influence", OCTOBER + ["--p1", "Sun,Moon", "--p2", "Mars,Jupiter", "--orb", "090=3", "--aspects", "000,090"],
     dict(O, p1=["Sun", "Moon"], p2=["Mars", "Jupiter"], orb={"090": 3}, aspects=["000", "090"])),
    ("zodiac-degree", OCTOBER + ["--degree", "15.5", "--p1", "Sun,Moon", "--tz", "-5.5"],
     dict(O, degree=15.5, p1=["Sun", "Moon"], tz=-5.5)),
    ("aspects-zv", YEAR + ["--p1", "Sun,Moon", "--p2", "Sun,Moon", "--aspects", "000,180", "--eclipse"],
     dict(Y, p1=["Sun", "Moon"], p2=["Sun", "Moon"], aspects=["000", "180"], eclipse=True)),
    ("declinations-zv", OCTOBER + ["--p1", "Sun,Moon", "--p2", "Venus", "--aspects", "par,c.p"],
     dict(O, p1=["Sun", "Moon"], p2=["Venus"], aspects=["par", "c.p"])),
    ("ingresses-zv", YEAR + ["--p1", "Sun,Mars"], dict(Y, p1=["Sun", "Mars"])),
    ("stations-zv", YEAR + ["--p1", "Mercury,Venus"], dict(Y, p1=["Mercury", "Venus"])),
    ("aspects-qk", OCTOBER + ["--p1", "Moon", "--p2", "Venus,Mars", "--custom-angle", "72.5", "--aspects",
                              "000,72.5"],
     dict(O, p1=["Moon"], p2=["Venus", "Mars"], custom_angle=72.5, aspects=["000", 72.5])),
    ("stations-qk", YEAR + ["--p1", "Mercury,Jupiter"], dict(Y, p1=["Mercury", "Jupiter"])),
    ("out-of-bounds", YEAR + ["--p1", "Moon,Mars"], dict(Y, p1=["Moon", "Mars"])),
    ("lunations", YEAR + ["--tz", "America/New_York"], dict(Y, tz="America/New_York")),
    ("eclipses", ["--start", "2001-01-01", "--end", "2003-12-31", "--tz", "0"],
     dict(start="2001-01-01", end="2003-12-31", tz=0)),
    ("void-of-course", OCTOBER + ["--p2", "Sun,Mercury,Venus,Mars"], dict(O, p2=["Sun", "Mercury", "Venus", "Mars"])),
    ("midpoints", OCTOBER + ["--pairs", "Mars/Jupiter,Sun/Moon", "--p1", "Sun,Venus", "--aspects", "000,090,180"],
     dict(O, pairs=[("Mars", "Jupiter"), "Sun/Moon"], p1=["Sun", "Venus"], aspects=["000", "090", "180"])),
    # Before pandas' years: the times are Python datetimes, still those of --json.
    ("lunations", ["--start", "1600-01-01", "--end", "1600-03-31", "--tz", "Europe/Paris"],
     dict(start="1600-01-01", end="1600-03-31", tz="Europe/Paris")),
]


def missing(value):
    return value is None or value is pd.NaT or (isinstance(value, float) and math.isnan(value))


def assert_same_events(frame, events):
    assert len(frame) == len(events)
    keys = set()
    for e in events:
        keys.update(e)
    extra = {"group"} | {k[:-3] for k in keys if k in ("start_jd", "end_jd")}
    assert set(frame.columns) == keys | extra
    assert list(frame.index) == list(range(len(events)))
    for row, e in zip(frame.to_dict("records"), events):
        for key in keys:
            mine, theirs = row[key], e.get(key)
            if key == "utc":
                assert mine.strftime("%Y-%m-%dT%H:%M:%SZ") == theirs
                assert mine.utcoffset() == dt.timedelta(0)
            elif key == "local":
                assert mine.isoformat() == theirs
            elif theirs is None:
                assert missing(mine), (key, mine)
            else:
                assert mine == theirs and type(mine) is type(theirs), (key, mine, theirs)
        for key in ("start", "end"):
            if key + "_jd" in keys:
                moment = e.get(key + "_jd")
                if moment is None:
                    assert missing(row[key])
                else:
                    # The same second as the event's own utc would name.
                    shift = dt.timedelta(days=moment - e["jd"])
                    assert abs(row[key] - (row["utc"] + shift)) <= dt.timedelta(seconds=1)


@pytest.mark.parametrize("command,args,keywords", SEARCHES, ids=[f"{c}-{i}" for i, (c, _, _) in enumerate(SEARCHES)])
def test_every_search_gives_the_events_of_the_shells_json(shell, tmp_path, command, args, keywords):
    events = shell.events([command] + args, str(tmp_path))
    assert events, "the case should find events"
    frame = quenfar.search(command, **keywords)
    assert_same_events(frame, events)
    stdout, _ = shell.run([command] + args + ["--out", str(tmp_path / "again")])
    assert frame.attrs["listing"] == stdout
    assert frame.attrs["command"] == command


def test_the_cases_cover_every_search_command():
    searches = {name for name, summary in quenfar.commands().items() if not name.startswith("natal-")}
    assert searches == {c for c, _, _ in SEARCHES}


def test_times_are_timestamps_in_utc_and_in_the_runs_zone():
    frame = quenfar.search("lunations", start="2005-10-01", end="2005-11-30", tz="Europe/Berlin")
    assert str(frame["utc"].dtype) == "datetime64[ns, UTC]"
    assert str(frame["local"].dtype) == "datetime64[ns, Europe/Berlin]"
    assert (frame["local"] == frame["utc"]).all()
    offsets = {t.utcoffset() for t in frame["local"]}
    assert offsets == {dt.timedelta(hours=2), dt.timedelta(hours=1)}  # summer time ended on 30 October
    fixed = quenfar.search("lunations", start="2005-10-01", end="2005-11-30", tz=8)
    assert {t.utcoffset() for t in fixed["local"]} == {dt.timedelta(hours=-8)}
    assert (fixed["jd"] == frame["jd"]).all()


def test_a_search_that_finds_nothing_has_the_columns_all_the_same():
    frame = quenfar.search("ingresses", start="2005-06-01", end="2005-06-02", p1=["Pluto"])
    assert len(frame) == 0
    for column in ("jd", "utc", "local", "kind", "bodies", "longitudes", "group"):
        assert column in frame.columns
    assert str(frame["utc"].dtype) == "datetime64[ns, UTC]"


@pytest.mark.parametrize("command,column", [("natal-longitude", "longitude"), ("natal-decl", "declination")])
def test_natal_reports_give_the_reports_positions(shell, command, column):
    stdout, _ = shell.run([command, "--natal-date", "1949-09-22", "--natal-time", "16.43"])
    # The minor planets without their ephemeris files: the shell's note, as a warning.
    with pytest.warns(quenfar.QuenfarWarning, match="Could not compute Excalibur"):
        frame = quenfar.search(command, natal_date="1949-09-22", natal_time="16.43")
    shown = []  # the report's positions, body after body (the last number of each line)
    for line in stdout.splitlines():
        try:
            shown.append(float(line.split()[-1]))
        except (ValueError, IndexError):
            pass
    assert len(frame) >= 20 and len(frame) == len(shown)
    for value, report in zip(frame[column], shown):
        assert abs(report - value) <= 0.5e-5 + 1e-9, (report, value)
    assert frame.attrs["listing"] == stdout


# ------------------------------------------------------------------ refusals

# Usage errors (the shell's exit code 2): its message, as a ValueError.
USAGE = [
    (["aspectarian", "--tz", "30"], "aspectarian", dict(tz=30)),
    (["aspectarian", "--foo", "1"], "aspectarian", dict(foo=1)),
    (["no-such-command"], "no-such-command", {}),
    (["aspectarian", "--p1", "Sun,Pluto2"], "aspectarian", dict(p1=["Sun", "Pluto2"])),
    (["aspectarian", "--aspects", "000,91"], "aspectarian", dict(aspects=["000", 91])),
    (["aspectarian", "--tz", "Europe/Berln"], "aspectarian", dict(tz="Europe/Berln")),
    (["aspectarian", "--natal"], "aspectarian", dict(natal=True)),
    (["influence", "--orb", "090=12"], "influence", dict(orb={"090": 12})),
    (["lunations", "--threads", "0"], "lunations", dict(threads=0)),
    (["lunations", "--date-format", "5"], "lunations", dict(date_format=5)),
    (["aspectarian", "--custom-angle", "abc"], "aspectarian", dict(custom_angle="abc")),
    (["lunations", "--natal-local", "1949-09-22 18:43"], "lunations", dict(natal_local="1949-09-22 18:43")),
    (["natal-longitude", "--json", "x.jsonl"], "natal-longitude", dict(json="x.jsonl")),
]

# Inputs the command cannot use (exit code 1 before the search): its message,
# as a RefusedError.
REFUSED = [
    (["aspectarian", "--start", "2005-02-30"], "aspectarian", dict(start="2005-02-30")),
    (["aspectarian", "--start", "-20000-01-01"], "aspectarian", dict(start="-20000-01-01")),
    (["aspectarian", "--settings", "/nonexistent/form.opt"], "aspectarian", dict(settings="/nonexistent/form.opt")),
    (["direction-change", "--p1", "Sun"], "direction-change", dict(p1=["Sun"])),
]


def shell_message(stderr):
    line = stderr.splitlines()[0]
    return line[len("quenfar-cli: "):] if line.startswith("quenfar-cli: ") else line


@pytest.mark.parametrize("args,command,keywords", USAGE, ids=[" ".join(a) for a, _, _ in USAGE])
def test_usage_errors_raise_value_error_with_the_shells_message(shell, args, command, keywords):
    _, stderr = shell.run(args, code=2)
    with pytest.raises(ValueError) as refused:
        quenfar.search(command, **keywords)
    assert type(refused.value) is ValueError
    assert str(refused.value) == shell_message(stderr)


@pytest.mark.parametrize("args,command,keywords", REFUSED, ids=[" ".join(a) for a, _, _ in REFUSED])
def test_refused_inputs_raise_refused_error_with_the_shells_message(shell, args, command, keywords):
    _, stderr = shell.run(args, code=1)
    with pytest.raises(quenfar.RefusedError) as refused:
        quenfar.search(command, **keywords)
    assert isinstance(refused.value, ValueError)
    assert str(refused.value) == shell_message(stderr)


@pytest.mark.parametrize("keywords,named", [
    (dict(series="prices.csv"), "series"),
    (dict(horizons=[1, 5]), "horizons"),
    (dict(plot="chart.png"), "plot"),
    (dict(natal_too="yes"), "natal_too"),
    (dict(start=dt.datetime(2005, 1, 1, 12, 0)), "start"),
    (dict(start=True), "start"),
    (dict(natal_local=dt.datetime(1949, 9, 22, 18, 43, 30)), "natal_local"),
])
def test_keywords_python_cannot_pass_on_are_refused_by_name(keywords, named):
    with pytest.raises(ValueError) as refused:
        quenfar.search("aspectarian", **keywords)
    assert named in str(refused.value)


# ------------------------------------------------------------------ files

def test_nothing_is_written_unless_asked(tmp_path):
    """A copy of the module and the program's files in a folder of their own,
    run in a fresh process with a home of its own: a search writes nothing
    there or in the home."""
    package = os.path.dirname(quenfar.__file__)
    data = os.path.normpath(os.path.join(package, quenfar._DATA_FROM_PACKAGE))
    root = tmp_path / "copy"
    shutil.copytree(package, root / os.path.relpath(package, os.path.dirname(os.path.dirname(package))),
                    ignore=shutil.ignore_patterns("__pycache__"))
    copied_data = root / os.path.relpath(data, os.path.dirname(os.path.dirname(package)))
    copied_data.mkdir(parents=True, exist_ok=True)
    for name in ("asteroid_specification.txt", "aspect_definitions.txt", "set_geographic_lng_lat.txt", "help.txt"):
        shutil.copy(os.path.join(data, name), copied_data)
    home = tmp_path / "home"
    home.mkdir()
    work = tmp_path / "work"
    work.mkdir()

    def files():
        return sorted(str(p.relative_to(tmp_path)) for p in tmp_path.rglob("*") if "__pycache__" not in p.parts)

    before = files()
    script = textwrap.dedent("""
        import quenfar
        ev = quenfar.search("aspectarian", start="2005-12-01", end="2005-12-31", natal_too=True)
        assert len(ev) > 0
        quenfar.search("ingresses", start="2005-01-01", end="2005-12-31", p1=["Sun"], to_file=False)
        quenfar.search("natal-longitude")
        """)
    env = dict(os.environ, HOME=str(home), PYTHONPATH=str(root / os.path.basename(os.path.dirname(package))),
               PYTHONDONTWRITEBYTECODE="1")
    env.pop("XDG_DATA_HOME", None)
    subprocess.run([sys.executable, "-c", script], cwd=str(work), env=env, check=True, timeout=300)
    assert files() == before


def test_out_writes_the_data_files_the_shell_writes(shell, tmp_path):
    args = ["aspectarian"] + OCTOBER + ["--p1", "Sun,Moon", "--p2", "Mars", "--to-file"]
    shell.run(args + ["--out", str(tmp_path / "shell"), "--json", str(tmp_path / "shell.jsonl")])
    frame = quenfar.search("aspectarian", **O, p1=["Sun", "Moon"], p2=["Mars"], to_file=True,
                           out=tmp_path / "python", json=str(tmp_path / "python.jsonl"))
    theirs = sorted(p.relative_to(tmp_path / "shell") for p in (tmp_path / "shell").rglob("*") if p.is_file())
    mine = sorted(p.relative_to(tmp_path / "python") for p in (tmp_path / "python").rglob("*") if p.is_file())
    assert len(theirs) >= 5 and mine == theirs
    for name in theirs:
        assert (tmp_path / "python" / name).read_bytes() == (tmp_path / "shell" / name).read_bytes(), name
    assert (tmp_path / "python.jsonl").read_bytes() == (tmp_path / "shell.jsonl").read_bytes()
    assert sorted(frame.attrs["files"]) == sorted([str(tmp_path / "python" / n) for n in theirs] +
                                                  [str(tmp_path / "python.jsonl")])


def test_a_file_that_cannot_be_written_raises_with_the_events(tmp_path):
    blocked = tmp_path / "blocked"
    blocked.write_text("a file, not a folder")
    with pytest.raises(quenfar.OutputError) as failed:
        quenfar.search("lunations", start="2005-01-01", end="2005-01-31", json=str(blocked / "events.jsonl"))
    assert str(blocked / "events.jsonl") in str(failed.value)
    assert isinstance(failed.value, OSError)
    assert len(failed.value.events) == 4


def test_to_file_without_out_is_refused():
    with pytest.raises(ValueError) as refused:
        quenfar.search("aspectarian", to_file=True)
    assert "out" in str(refused.value)


# ------------------------------------------------------------------ the lists

def test_the_lists_name_what_the_options_take():
    assert len(quenfar.bodies()) == 39 and quenfar.bodies()[:3] == ["Sun", "Moon", "Mercury"]
    assert len(quenfar.slots()) == 18 and quenfar.slots()[16:] == ["par", "c.p"]
    assert "Europe/Berlin" in quenfar.zones()
    assert "aspectarian" in quenfar.commands() and "lunations" in quenfar.commands()
    # Every body and slot listed is taken by name.
    frame = quenfar.search("ingresses", start="2005-01-01", end="2005-01-02", p1=quenfar.bodies()[:10])
    assert frame is not None
    quenfar.search("aspectarian", start="2005-01-01", end="2005-01-02", aspects=quenfar.slots()[:16])


def test_help_is_a_manual():
    doc = quenfar.search.__doc__
    for word in ("natal_too", "RefusedError", "aspectarian", "Midheaven", "c.p", "out="):
        assert word in doc
    assert "series" in quenfar.study.__doc__
    for f in (quenfar.commands, quenfar.bodies, quenfar.slots, quenfar.zones):
        assert f.__doc__
