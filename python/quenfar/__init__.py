"""Quenfar from Python: exact astrological event searches, and their study
against a series, as pandas tables.

    import quenfar
    ev = quenfar.search("aspectarian", start="2005-01-01", end="2005-12-31", tz="Europe/Berlin",
                        p1=["Sun", "Moon"], p2=["Mars", "Jupiter"], aspects=["000", "090", "180"])
    lun = quenfar.search("lunations", start="1900-01-01", end="2099-12-31")
    st = quenfar.study(lun, "prices.csv", column="Close", horizons=[1, 5, 10], seed=1)

search() runs any command of quenfar-cli with its options as keywords and
returns the events as a DataFrame, the same events as `quenfar-cli ...
--json`; study() lines events up with a series and returns the study table
of `quenfar-cli ... --series`. commands(), bodies(), slots() and zones() list
what can be asked for. help(quenfar.search) and help(quenfar.study) are the
manual.

Nothing is written to disk unless asked: out= writes the data files of a
command into a folder, json= and ics= the event files, as the shell does.
"""

import datetime as _dt
import io as _io
import json as _json
import os as _os
import warnings as _warnings

import numpy as _np
import pandas as _pd

from . import _quenfar
from ._location import DATA_FROM_PACKAGE as _DATA_FROM_PACKAGE

__all__ = ["search", "study", "commands", "bodies", "slots", "zones", "RefusedError", "EphemerisError",
           "OutputError", "QuenfarWarning", "Study", "__version__"]
__version__ = _quenfar.version


class RefusedError(ValueError):
    """An input the command could not use, refused before it ran: a date that
    does not read, a range the ephemeris files do not cover, a settings or
    series file that cannot be read, nothing ticked to search for. The shell
    refuses the same with exit code 1. The message is the shell's."""


class EphemerisError(RuntimeError):
    """The ephemeris library failed on a file that is there, or stopped
    giving a body part-way through the range. The message names the body,
    the library's words and the moment; `events` holds what was found
    before (the shell lists and writes it, and exits with 1)."""

    def __init__(self, message, events=None):
        super().__init__(message)
        self.events = events


class OutputError(OSError):
    """A file that was asked for (the data files of out=, json=, ics=) could
    not be written; the message names the file and the cause. `events` holds
    the events, which were found in full."""

    def __init__(self, message, events=None):
        super().__init__(message)
        self.events = events


class QuenfarWarning(UserWarning):
    """What the shell says on standard error after a run that went through:
    bodies left out for want of their ephemeris files, positions that came
    from the library's built-in ephemeris, a natal time the clocks repeated."""


_started = _quenfar.start(_os.path.normpath(_os.path.join(_os.path.dirname(__file__), _DATA_FROM_PACKAGE)))
if _started:
    raise ImportError("quenfar cannot start: " + _started)

# Options of quenfar-cli that take no value, and the options that belong to
# other functions here (with where to go instead).
_FLAGS = {"helio1", "helio2", "natal", "natal_too", "sidereal", "latitudes", "eclipse", "to_file", "velmira",
          "dorsek"}
_ELSEWHERE = {
    "series": "the study goes with quenfar.study(events, series, ...)",
    "plot": "quenfar draws no graphs; plot the DataFrame (for example with matplotlib)",
    "modulo": "quenfar draws no graphs; plot the DataFrame (for example with matplotlib)",
    "help": "help(quenfar.search) is the manual",
    "version": "quenfar.__version__ is the version",
    "list_zones": "quenfar.zones() lists the zones",
}
for _name in ("column", "horizons", "window", "draws", "seed", "change", "null", "study", "paths", "events_table",
              "group", "merge_pairs", "split_pairs"):
    _ELSEWHERE[_name] = "it is an option of the study: quenfar.study(events, series, %s=...)" % _name
_DATE_OPTIONS = {"start", "end", "natal_date"}


def _iso_date(name, value):
    if isinstance(value, _dt.datetime):
        if value.time() != _dt.time(0, 0) or value.tzinfo is not None:
            raise ValueError("%s takes a date, not a moment with a time of day or a zone: %r" % (name, value))
        value = value.date()
    return value.isoformat()


def _option_text(name, value):
    """The text of a valued option as the shell takes it."""
    if isinstance(value, bool):
        raise ValueError("%s takes a value, not %r" % (name, value))
    if isinstance(value, (_dt.date, _dt.datetime)) and name in _DATE_OPTIONS:
        return _iso_date(name, value)
    if name == "natal_local" and isinstance(value, _dt.datetime):
        if value.tzinfo is not None or value.second or value.microsecond:
            raise ValueError("natal_local takes a local clock time to the minute, without a zone (the zone is "
                             "natal_zone): %r" % (value,))
        return value.strftime("%Y-%m-%d %H:%M")
    if name == "natal_time" and isinstance(value, _dt.time):
        if value.second or value.microsecond or value.tzinfo is not None:
            raise ValueError("natal_time takes hours and minutes in UT: %r" % (value,))
        return "%d.%02d" % (value.hour, value.minute)
    if name == "pairs" and isinstance(value, (list, tuple)):
        return ",".join(p if isinstance(p, str) else "/".join(str(b) for b in p) for p in value)
    if isinstance(value, (list, tuple, set, frozenset, _np.ndarray, _pd.Index, _pd.Series)):
        return ",".join(_option_text(name, v) for v in value)
    if isinstance(value, _os.PathLike):
        return _os.fspath(value)
    if isinstance(value, (float, _np.floating)):
        return repr(float(value))
    if isinstance(value, _np.integer):
        return str(int(value))
    return str(value)


def _shell_words(command, options):
    """The arguments of quenfar-cli for a command and its keywords."""
    words = [command]
    for name, value in options.items():
        if name in _ELSEWHERE:
            raise ValueError("%s is not an option of quenfar.search: %s" % (name, _ELSEWHERE[name]))
        if value is None:
            continue
        option = "--" + name.replace("_", "-")
        if name in _FLAGS:
            if not isinstance(value, (bool, _np.bool_)):
                raise ValueError("%s is a switch: True or False, not %r" % (name, value))
            if value:
                words.append(option)
            continue
        if name == "orb" and isinstance(value, dict):
            words += ["--orb=%s=%s" % (_option_text(name, k), _option_text(name, v)) for k, v in value.items()]
            continue
        if name == "orb" and isinstance(value, (list, tuple)):
            words += ["--orb=" + _option_text(name, v) for v in value]
            continue
        words.append(option + "=" + _option_text(name, value))
    return words


# ------------------------------------------------------------------ the frame

_NS_LIMIT = 9223372035  # seconds either side of 1970 that pandas' nanosecond times hold
_BASE_COLUMNS = ["jd", "utc", "local", "kind", "bodies", "longitudes", "declinations", "speeds"]


def _fixed_zone(hours_west):
    return _dt.timezone(_dt.timedelta(seconds=-round(hours_west * 3600)))


def _zone_of(run):
    """The run's zone for pandas: its name, or its fixed offset."""
    return run.zone_name or _fixed_zone(run.zone_hours_west)


def _moments(seconds, present):
    """Seconds since 1970 (UTC) as timestamps: a datetime64[ns, UTC] column,
    or, for a moment beyond pandas' years 1677..2262, Python datetimes."""
    if _np.all(~present | (_np.abs(seconds) <= _NS_LIMIT)):
        ns = _np.where(present, seconds * 1_000_000_000, _np.iinfo(_np.int64).min)
        return _pd.Series(ns.view("datetime64[ns]")).dt.tz_localize("UTC")
    epoch = _dt.datetime(1970, 1, 1, tzinfo=_dt.timezone.utc)
    return _pd.Series([epoch + _dt.timedelta(seconds=int(s)) if p else None for s, p in zip(seconds, present)],
                      dtype=object)


def _local_times(utc, offsets, present, run):
    """The local times of the run's zone: utc in the zone, with the offset
    the program used at each moment. Where pandas' zone would give another
    offset (or cannot hold the years), Python datetimes with the program's
    offsets."""
    zone = _zone_of(run)
    if utc.dtype != object:
        try:
            local = utc.dt.tz_convert(zone)
            shown = (local.dt.tz_localize(None) - utc.dt.tz_localize(None)).dt.total_seconds().to_numpy()
            if _np.array_equal(shown[present], offsets[present].astype(float)):
                return local
        except Exception:  # a zone pandas does not know: the offsets themselves below
            pass
    return _pd.Series([u.to_pydatetime().astimezone(_dt.timezone(_dt.timedelta(seconds=int(o))))
                       if p and isinstance(u, _pd.Timestamp) else
                       (u.astimezone(_dt.timezone(_dt.timedelta(seconds=int(o)))) if p and u is not None else None)
                       for u, o, p in zip(utc, offsets, present)], dtype=object)


def _event_frame(run):
    columns = {}
    local = None
    for name, kind, values in run.columns():
        if kind == "moment":
            columns[name] = _moments(*values)
        elif kind == "offset":
            local = (name, values)
            columns[name] = None
        elif kind == "object":
            columns[name] = _pd.Series(values, dtype=object)
        else:
            columns[name] = _pd.Series(values)
    if local is not None:
        name, (offsets, present) = local
        columns[name] = _local_times(columns["utc"], offsets, present, run)
    if not columns:
        columns = {name: _pd.Series([], dtype=object) for name in _BASE_COLUMNS}
        columns["jd"] = _pd.Series([], dtype=float)
        columns["utc"] = _pd.Series([], dtype="datetime64[ns, UTC]")
        columns["local"] = columns["utc"].dt.tz_convert(_zone_of(run))
    columns["group"] = _pd.Series(run.groups(), dtype=object)
    return _pd.DataFrame(columns)


def _report_frame(run):
    rows = run.natal_positions()
    if run.command == "natal-longitude":
        return _pd.DataFrame([(b, lon, speed) for b, lon, speed, _ in rows], columns=["body", "longitude", "speed"])
    return _pd.DataFrame([(b, decl) for b, _, _, decl in rows],
                         columns=["body", "latitude" if run.uses_latitudes else "declination"])


def _frame(run):
    frame = _report_frame(run) if run.is_report else _event_frame(run)
    frame.attrs["quenfar"] = run
    frame.attrs["command"] = run.command
    frame.attrs["listing"] = run.listing
    frame.attrs["notes"] = list(run.notes)
    frame.attrs["files"] = list(run.written)
    return frame


def search(command, **options):
    """Runs a command of quenfar-cli and returns its events as a pandas DataFrame.

    search(command, **options)

    command: the name of a command of quenfar-cli ("aspectarian",
        "lunations", ...; quenfar.commands() lists them with what they do).
    options: every option of quenfar-cli by the same name, "-" written
        "_" (--p1 is p1, --natal-too is natal_too, --custom-angle is
        custom_angle), checked exactly as the shell checks them:
        - switches take True (False and None leave them out): helio1,
          helio2, natal, natal_too, sidereal, latitudes, eclipse, to_file,
          velmira, dorsek;
        - dates (start, end, natal_date) take ISO text ("2005-12-31"),
          text in the date order in use, or a datetime.date (a datetime at
          0:00); natal_local a "DATE hh:mm" text or a datetime to the
          minute, with natal_zone; natal_time hours.minutes in UT
          ("16.43") or a datetime.time;
        - lists (p1, p2, aspects, pairs) take Python lists or the shell's
          comma-separated text: p1=["Sun", "Moon"] (bodies by caption or
          index, quenfar.bodies()), aspects=["000", "090", "par"] (slots by
          caption, angle or index, quenfar.slots()), pairs=[("Mars",
          "Jupiter")] or ["Mars/Jupiter"];
        - orb takes {"090": 2} (or "090=2", or a list of such texts);
        - numbers and texts as the shell takes them: tz=8 (hours west of
          Greenwich, positive west) or tz="Europe/Berlin" (quenfar.zones()),
          degree, custom_angle, aspect_code, date_format (0, 1, 2),
          threads (default: every core), settings (a settings file, read
          first as the shell reads it);
        - out="DIR" writes the command's data files under DIR
          (data_output/, and write_to_file/ with to_file) as the shell
          does; json="FILE" and ics="FILE" write those files. Nothing else
          is written: without out= no data file is written at all.
        Runs start from the window's defaults (the Moon in P1, Venus in P2,
        the six default slots, tz 8, the natal moment 1949-09-22 16.43 UT,
        December 2005); "Quenfar.ini" is not read, so a script gives the
        same answer on every machine.

    Returns a DataFrame, one row an event in the order of the command's
    listing, the index numbering them from 0. Its columns are the fields of
    `quenfar-cli ... --json`, with the same values:
        jd            the exact moment, Julian day UT (float);
        utc           the moment to the nearest second, a timezone-aware
                      UTC timestamp (as --json writes "utc");
        local         the same moment in the run's zone, with the offset
                      in force then (as --json writes "local");
        kind          "aspect", "degree_transit", "declination_aspect",
                      "mirror", "zero_crossing", "extreme", "station",
                      "out_of_bounds", "lunation", "eclipse",
                      "void_of_course" or "midpoint";
        bodies        the bodies' captions (a list; ev.bodies.str[0] is the
                      first);
        aspect        the slot's caption where there is one;
        longitudes, declinations, speeds
                      one entry a body (lists), degrees and degrees a day;
        start_jd, end_jd, and start, end as UTC timestamps
                      for what lasts (influence windows, spells out of
                      bounds, void-of-course periods; NaN/NaT when not found);
        the kind's own fields where the command has them (label, natal,
        degree, sign_after, angle, phase, eclipse, magnitude, hemisphere,
        obliquity, greatest_declination, greatest_jd, sign, pair);
        group         the event's group as quenfar.study names it
                      ("Mars 090 Saturn", "Full Moon").
    Times before 1677 or after 2262, which pandas' timestamps do not hold,
    come as Python datetimes (ISO 8601's proleptic Gregorian calendar, as
    in --json; None outside the years 1..9999).
    The natal reports (natal-longitude, natal-decl) return one row a body
    instead: body, longitude and speed, or body and declination (latitude
    with latitudes=True).
    DataFrame.attrs holds "listing" (the text the shell prints), "notes"
    (what it says on standard error), "files" (the files written), "command",
    and "quenfar", the search itself, from which quenfar.study takes the
    events as the shell's study does.

    Raises:
        ValueError    a usage error (the shell's exit code 2), with the
                      shell's message: an unknown command or option, a
                      value an option does not take;
        RefusedError  (a ValueError) an input the command could not use
                      (the shell's exit code 1 before the search), with
                      the shell's message;
        EphemerisError the ephemeris library failed during the search;
                      .events holds what was found;
        OutputError   (an OSError) a file asked for was not written;
                      .events holds the events;
        KeyboardInterrupt  Ctrl-C (or the notebook's interrupt) stopped the
                      search; nothing was written.
    What the shell would only note (bodies without their ephemeris files)
    comes as a QuenfarWarning.

    The search runs with Python's lock released, on every core unless
    threads= says otherwise: other Python threads (and other searches) go on
    meanwhile.
    """
    if not isinstance(command, str):
        raise ValueError("the command is a name such as \"aspectarian\", not %r" % (command,))
    if options.get("to_file") is True and options.get("out") is None:
        raise ValueError("to_file writes the event table file into the folder of out=: give out=\"DIR\" as well "
                         "(without out= nothing is written)")
    run = _quenfar.run(_shell_words(command, options))
    if run.end == "usage":
        raise ValueError(run.message)
    if run.end == "refused":
        raise RefusedError(run.message)
    for note in run.notes:
        if not note.startswith("natal moment: "):
            _warnings.warn(note, QuenfarWarning, stacklevel=2)
    frame = _frame(run)
    if run.end == "failed":
        if run.library_failed:
            raise EphemerisError(run.message, frame)
        raise OutputError(run.message, frame)
    return frame


# ------------------------------------------------------------------ the study

class Study(tuple):
    """The tables of a study: table, paths (or None) and events (or None)."""
    __slots__ = ()
    _fields = ("table", "paths", "events")

    def __new__(cls, table, paths, events):
        return tuple.__new__(cls, (table, paths, events))

    table = property(lambda self: self[0], doc="The study table, one row a group and horizon, sorted by q.")
    paths = property(lambda self: self[1], doc="The average paths with their bands, one row an offset.")
    events = property(lambda self: self[2], doc="One row an event: group, moment, base bar, changes.")

    def __repr__(self):
        return "Study(table=%d rows, paths=%s, events=%s)" % (
            len(self.table), "None" if self.paths is None else "%d rows" % len(self.paths),
            "None" if self.events is None else "%d rows" % len(self.events))


def _search_rows(events):
    """The search and the positions in its listing of the rows of a frame
    that search() made (all of them, or the rows kept), or (None, None)."""
    run = events.attrs.get("quenfar")
    if not isinstance(run, _quenfar.SearchRun) or run.is_report or "jd" not in events.columns:
        return None, None
    listed = events.index.to_numpy()
    if listed.dtype.kind not in "iu" or not events.index.is_unique:
        return None, None
    jd = run.jd()
    if len(listed) and (listed.min() < 0 or listed.max() >= len(jd)):
        return None, None
    if not _np.array_equal(jd[listed], events["jd"].to_numpy(dtype=float)):
        return None, None
    return run, listed.astype(_np.int64)


def _series_text(series, zone):
    """A pandas series with a datetime index as the text of a series file."""
    index = series.index
    if not isinstance(index, _pd.DatetimeIndex):
        try:
            index = _pd.DatetimeIndex(index)
        except (TypeError, ValueError) as e:
            raise ValueError("the series needs a datetime index (the dates of its bars): %s" % e) from None
    if index.tz is not None:
        index = index.tz_convert(zone).tz_localize(None)
    if index.hasnans:
        raise ValueError("the series' index has a missing date (NaT)")
    with_times = bool((index != index.normalize()).any())
    dates = index.strftime("%Y-%m-%d %H:%M:%S" if with_times else "%Y-%m-%d")
    name = series.name if isinstance(series.name, str) and series.name.strip() else "value"
    if any(c in name for c in ",\"\r\n"):
        name = "value"
    values = _pd.to_numeric(series, errors="raise").astype(float).to_numpy()
    text = _io.StringIO()
    _pd.DataFrame({"date": dates, name: values}).to_csv(text, index=False, lineterminator="\n", na_rep="")
    return text.getvalue(), name


def study(events, series, *, column=None, horizons=None, window=None, draws=None, seed=None, change=None, null=None,
          split_pairs=False, paths=False, events_table=False, tz=None, date_format=None, threads=None):
    """The study of events against a series: does an event move the series
    more than chance? The same table as `quenfar-cli ... --series`.

    study(events, series, column=None, horizons=None, window=None, draws=None,
          seed=None, change=None, null=None, split_pairs=False, paths=False,
          events_table=False, tz=None, date_format=None, threads=None)

    events: a DataFrame from quenfar.search (all its rows, or those a filter
        kept: ev[ev.aspect == "090"]); its events are grouped, placed on the
        series in the search's zone and studied exactly as the shell studies
        them. Or a DataFrame of your own with a "group" column (the name of
        each event's group) and "jd" (Julian days UT) or "utc" (timestamps):
        each row an event (one within a second of another of its group is
        counted once), placed in the zone of tz= (default UT).
    series: the path of a series file (a date column and number columns,
        read as the shell reads it) or a pandas Series of numbers with a
        datetime index (dates of the bars; a zone-aware index is taken in
        the events' zone; NaN values are bars without a value).
    column, horizons, window, draws, seed, change, null, split_pairs: the
        options of the shell's study (--column, --horizons, ...), checked as
        the shell checks them: horizons=[1, 5, 10], window=30,
        draws="auto" or a number, seed=1, change="percent" | "log" |
        "difference", null="shift" | "years" | "bars". Without seed= a new
        one is drawn; attrs["settings"]["seed"] names it.
    tz, date_format: for events of your own: their zone (as search's tz=)
        and the date order of a series file's dates that are not ISO.
    threads: threads of the draws (default: the search's, or every core).
    paths, events_table: True also returns those tables.

    Returns the study table as a DataFrame (the columns of the shell's table:
    group, events, on series, horizon, events used, mean, median, share
    positive, standard error, chance mean, chance sd, chance low, chance
    high, z, p, q, null, draws, warning; sorted by q), or, with paths= or
    events_table=, a Study of (table, paths, events). Each table's
    attrs["settings"] holds what it was made with (the settings file the
    shell writes beside it, with the shell's command that makes the same
    study), attrs["notes"] the shell's summary line.

    Raises ValueError for an option the shell refuses, RefusedError for a
    series (or options) that cannot be studied, as the shell's exit code 1.
    """
    if not isinstance(events, _pd.DataFrame):
        raise ValueError("events must be a DataFrame from quenfar.search, or one with \"group\" and \"jd\" columns")
    run, listed = _search_rows(events)
    words = []
    if column is not None:
        words.append("--column=" + str(column))
    for name, value in (("horizons", horizons), ("window", window), ("draws", draws), ("seed", seed),
                        ("change", change), ("null", null)):
        if value is not None:
            words.append("--%s=%s" % (name, _option_text(name, value)))
    if split_pairs:
        if run is None:
            raise ValueError("split_pairs goes with the events of a search; events of your own are grouped by "
                             "their \"group\" column")
        words.append("--split-pairs")
    if tz is not None:
        if run is not None:
            raise ValueError("the events of a search are placed in the search's own zone; tz goes with events "
                             "of your own")
        words.append("--tz=" + _option_text("tz", tz))
    if date_format is not None:
        words.append("--date-format=" + _option_text("date_format", date_format))
    if threads is not None:
        words.append("--threads=" + _option_text("threads", threads))

    groups, jd = [], []
    if run is None:
        if "group" not in events.columns or ("jd" not in events.columns and "utc" not in events.columns):
            raise ValueError("events of your own need a \"group\" column and a \"jd\" (Julian days UT) or \"utc\" "
                             "(timestamps) column")
        groups = [str(g) for g in events["group"]]
        if "jd" in events.columns:
            jd = events["jd"].to_numpy(dtype=float)
        else:
            utc = _pd.to_datetime(events["utc"], utc=True)
            jd = (utc - _pd.Timestamp("1970-01-01", tz="UTC")).dt.total_seconds().to_numpy() / 86400.0 + 2440587.5
        if not _np.all(_np.isfinite(jd)):
            raise ValueError("every event needs its moment: a jd or utc is missing")
        jd = list(jd)

    series_file = series_text = series_name = ""
    if isinstance(series, (str, _os.PathLike)):
        series_file = _os.fspath(series)
    elif isinstance(series, _pd.Series):
        if column is not None:
            raise ValueError("column picks a column of a series file; a pandas Series is the values themselves")
        if run is not None:
            zone = _zone_of(run)
        else:
            found = _quenfar.zone(_option_text("tz", tz)) if tz is not None else ("UTC", 0.0)
            zone = "UTC" if found is None else (found[0] or _fixed_zone(found[1]))
        series_text, name = _series_text(series, zone)
        series_name = "pandas series %s" % name
    else:
        raise ValueError("series must be the path of a series file or a pandas Series with a datetime index")

    every = run is not None and len(listed) == len(run.jd()) and _np.array_equal(_np.sort(listed),
                                                                                   _np.arange(len(listed)))
    out = _quenfar.study(run, list(listed) if run is not None else [], bool(every), groups, jd, words, series_file,
                         series_text, series_name)
    if out["end"] == "usage":
        raise ValueError(out["message"])
    if out["end"] == "refused":
        raise RefusedError(out["message"])

    def table(text, settings):
        frame = _pd.read_csv(_io.StringIO(text))
        frame.attrs["settings"] = _json.loads(settings)
        frame.attrs["notes"] = list(out["notes"])
        return frame

    result = table(out["table"], out["table_settings"])
    if not paths and not events_table:
        return result
    return Study(result, table(out["paths"], out["paths_settings"]) if paths else None,
                 table(out["events"], out["events_settings"]) if events_table else None)


# ------------------------------------------------------------------ what can be asked for

def commands():
    """The commands search() takes, as {name: what it does}, in the order of
    quenfar-cli --help (the natal reports natal-longitude and natal-decl
    first)."""
    return {name: summary for name, summary, _ in _quenfar.commands()}


def bodies():
    """The captions of the 39 bodies of p1= and p2=, in the order of their
    indices (0 Sun .. 38 Midheaven; 21..36 come from
    asteroid_specification.txt). Either the caption (any case) or the index
    names a body."""
    return list(_quenfar.bodies())


def slots():
    """The captions of the 18 aspect slots of aspects= and orb=, in the order
    of their indices: fifteen angles, the custom angle (custom_angle=), par
    and c.p. A slot is named by its caption, its angle (90 for 090) or its
    index."""
    return list(_quenfar.slots())


def zones():
    """The names of the time zones tz= and natal_zone= take (the system's
    time zone database), sorted."""
    return list(_quenfar.zones())


def _manual_lists():
    width = max(len(name) for name in commands())
    lines = ["", "    Commands:"]
    lines += ["        %-*s  %s" % (width, name, summary) for name, summary in commands().items()]
    lines += ["", "    Bodies (p1, p2): " + ", ".join(bodies()),
              "", "    Aspect slots (aspects, orb): " + ", ".join(slots()), ""]
    return "\n".join(lines)


search.__doc__ += _manual_lists()
