"""quenfar.study against quenfar-cli --series: the same tables from the
events of a search, from the rows a filter kept, from events given by hand,
and from a pandas series; a planted effect is found; refusals raise with the
shell's message."""

import json
import os

import numpy as np
import pandas as pd
import pytest

import quenfar

START, END = "2000-01-01", "2009-12-31"
JUMP = 0.02  # the planted move of the price in the bar of each full moon


@pytest.fixture(scope="module")
def prices(tmp_path_factory):
    """Daily closes on business days, a random walk of 1 % a day that jumps
    by 2 % in the bar of each full moon (UT): the series of the README's
    study. Its file and the series itself."""
    rng = np.random.default_rng(2024)
    days = pd.bdate_range("2000-01-03", "2009-12-31")
    steps = rng.normal(0.0, 0.01, len(days))
    full = quenfar.search("lunations", start=START, end=END, tz=0)
    full = full[full["phase"] == "Full Moon"]
    for moment in full["utc"]:
        bar = days.searchsorted(moment.tz_localize(None).normalize())  # the bar the moon is full in
        if bar < len(days):
            steps[bar] += np.log1p(JUMP)
    close = pd.Series(100.0 * np.exp(np.cumsum(steps)), index=days, name="Close").round(4)
    path = tmp_path_factory.mktemp("series") / "prices.csv"
    frame = pd.DataFrame({"Date": days.strftime("%Y-%m-%d"), "Open": close, "Close": close, "Volume": 1000})
    frame.to_csv(path, index=False)
    return str(path), close


STUDY = dict(horizons=[1, 5, 10], window=10, seed=7)
STUDY_WORDS = ["--horizons", "1,5,10", "--window", "10", "--seed", "7"]


def shell_tables(shell, tmp_path, args):
    """The three tables of the shell's study (and the settings of the first)."""
    out = tmp_path / "shell"
    shell.run(args + STUDY_WORDS + ["--study", str(out) + "_study.csv", "--paths", str(out) + "_paths.csv",
                                    "--events-table", str(out) + "_events.csv", "--out", str(tmp_path / "files")])
    tables = [pd.read_csv(str(out) + "_%s.csv" % t) for t in ("study", "paths", "events")]
    with open(str(out) + "_study.json", encoding="utf-8") as f:
        return tables, json.load(f)


def test_the_study_of_a_search_is_the_shells(shell, tmp_path, prices):
    path, _ = prices
    tables, settings = shell_tables(shell, tmp_path, ["lunations", "--start", START, "--end", END, "--tz", "0",
                                                      "--series", path])
    events = quenfar.search("lunations", start=START, end=END, tz=0)
    mine = quenfar.study(events, path, **STUDY, paths=True, events_table=True)
    for table, theirs in zip(mine, tables):
        pd.testing.assert_frame_equal(table, theirs, check_exact=True)
    # The settings beside the shell's table, but for the program and the file names.
    for key in ("command", "series", "zone", "change", "null", "draws", "seed", "horizons", "window", "pairs",
                "groups", "events_off_series", "events_found_twice"):
        assert mine.table.attrs["settings"][key] == settings[key], key
    # The shell's command that makes the same study.
    line = mine.table.attrs["settings"]["command_line"]
    assert line[:2] == ["quenfar-cli", "lunations"] and line[-2:] == ["--seed", "7"] or "--seed=7" in line


def test_the_planted_effect_is_found_and_nothing_else(prices):
    """The jump is in the bar of each full moon: the full moons' move over
    one bar stands out (at the head of the table, q < 0.05, a mean of about
    2 %); the other phases' single bars do not move. (Over 5 and 10 bars the
    shifted full moons of the null catch the jumps of their neighbours, one
    a lunar month, so the longer horizons are not asked about here.)"""
    path, _ = prices
    table = quenfar.study(quenfar.search("lunations", start=START, end=END, tz=0), path, **STUDY)
    head = table.iloc[0]
    assert (head["group"], head["horizon"]) == ("Full Moon", 1)
    assert head["q"] < 0.05 and abs(head["mean"] - 100 * JUMP) < 0.5
    others = table[(table["group"] != "Full Moon") & (table["horizon"] == 1)]
    assert len(others) == 3 and (others["q"] > 0.05).all()


def test_the_rows_a_filter_kept_are_studied_as_a_search_of_those_alone(shell, tmp_path, prices):
    path, _ = prices
    both = quenfar.search("direction-change", start=START, end=END, p1=["Mercury", "Venus"], tz=0)
    mercury = both[both["bodies"].str[0] == "Mercury"]
    assert 0 < len(mercury) < len(both)
    tables, _ = shell_tables(shell, tmp_path, ["direction-change", "--start", START, "--end", END, "--p1", "Mercury",
                                               "--tz", "0", "--series", path])
    mine = quenfar.study(mercury, path, **STUDY, paths=True, events_table=True)
    for table, theirs in zip(mine, tables):
        pd.testing.assert_frame_equal(table, theirs, check_exact=True)


def test_events_given_by_hand_and_a_pandas_series(shell, tmp_path, prices):
    path, close = prices
    tables, _ = shell_tables(shell, tmp_path, ["lunations", "--start", START, "--end", END, "--tz", "0",
                                               "--series", path])
    events = quenfar.search("lunations", start=START, end=END, tz=0)
    by_hand = pd.DataFrame({"group": list(events["group"]), "jd": list(events["jd"])})
    pd.testing.assert_frame_equal(quenfar.study(by_hand, path, **STUDY), tables[0], check_exact=True)
    by_time = pd.DataFrame({"group": list(events["group"]), "utc": list(events["utc"])})
    table = quenfar.study(by_time, path, **STUDY)
    pd.testing.assert_frame_equal(table[["group", "events", "horizon"]], tables[0][["group", "events", "horizon"]])
    # The series as pandas holds it, with a gap: the same numbers as its file.
    from_series = quenfar.study(events, close, **STUDY)
    pd.testing.assert_frame_equal(from_series, tables[0], check_exact=True)
    gap = close.copy()
    gap.iloc[100] = np.nan
    with_gap = quenfar.study(events, gap, **STUDY)
    assert with_gap.attrs["settings"]["series"]["skipped_lines"] == 1


# Options the shell refuses (exit 2): ValueError with its message.
@pytest.mark.parametrize("words,keywords", [
    (["--horizons", "0"], dict(horizons=[0])),
    (["--change", "sqrt"], dict(change="sqrt")),
    (["--null", "weeks"], dict(null="weeks")),
    (["--draws", "-1"], dict(draws=-1)),
    (["--column", "1"], dict(column=1)),
])
def test_study_options_the_shell_refuses(shell, prices, words, keywords):
    path, _ = prices
    _, stderr = shell.run(["lunations", "--start", START, "--end", "2000-03-31", "--series", path] + words, code=2)
    events = quenfar.search("lunations", start=START, end="2000-03-31")
    with pytest.raises(ValueError) as refused:
        quenfar.study(events, path, **keywords)
    assert type(refused.value) is ValueError
    assert str(refused.value) == stderr.splitlines()[0][len("quenfar-cli: "):]


# A series that cannot be used (exit 1): RefusedError with its message.
@pytest.mark.parametrize("series,keywords", [
    ("missing.csv", {}),
    ("PRICES", dict(column="Price")),
    ("ZERO", dict(change="log")),
])
def test_series_that_cannot_be_studied(shell, prices, tmp_path, series, keywords):
    path, _ = prices
    if series == "PRICES":
        series = path
    elif series == "ZERO":
        series = str(tmp_path / "zero.csv")
        with open(series, "w") as f:
            f.write("Date,Close\n" + "".join("2000-01-%02d,%d\n" % (d, d - 3) for d in range(3, 29)))
    else:
        series = str(tmp_path / series)
    words = ["--%s" % k for k in keywords] + [str(v) for v in keywords.values()]
    words = [w for pair in zip(words[:len(keywords)], words[len(keywords):]) for w in pair]
    _, stderr = shell.run(["lunations", "--start", START, "--end", "2000-03-31", "--series", series] + words, code=1)
    events = quenfar.search("lunations", start=START, end="2000-03-31")
    with pytest.raises(quenfar.RefusedError) as refused:
        quenfar.study(events, series, **keywords)
    assert str(refused.value) == stderr.splitlines()[0][len("quenfar-cli: "):]


def test_what_study_takes_is_said(prices):
    path, close = prices
    events = quenfar.search("lunations", start=START, end="2000-03-31")
    for bad, named in [(dict(tz=0), "tz"), (dict(split_pairs=False, column="Close"), None)]:
        if named:
            with pytest.raises(ValueError, match=named):
                quenfar.study(events, path, **bad)
    with pytest.raises(ValueError, match="group"):
        quenfar.study(pd.DataFrame({"jd": [2451545.0]}), path)
    with pytest.raises(ValueError, match="split_pairs"):
        quenfar.study(pd.DataFrame({"jd": [2451545.0], "group": ["x"]}), path, split_pairs=True)
    with pytest.raises(ValueError, match="column"):
        quenfar.study(events, close, column="Close")
    with pytest.raises(ValueError, match="datetime index"):
        quenfar.study(events, pd.Series([1.0, 2.0], index=["a", "b"]))
