// The compiled part of the Python module `quenfar` (quenfar._quenfar): runs
// a command given as the shell's words with the interpreter's lock released,
// and hands its events over as columns. The package's Python part
// (python/quenfar/__init__.py) turns the keywords into the words, the
// columns into a pandas data frame and the outcomes into exceptions.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "astro/body_catalogue.h"
#include "astro/comma_items.h"
#include "astro/time_zone.h"
#include "base/program_text.h"
#include "cli/cli_options.h"
#include "commands/commands.h"
#include "output/event_export.h"
#include "python/event_columns.h"
#include "python/python_search.h"
#include "python/python_study.h"
#include "research/event_groups.h"

namespace py = pybind11;

namespace quenfar::python {
namespace {

// How often a waiting search looks for Ctrl-C.
constexpr std::chrono::milliseconds kSignalPoll{50};

// Maps a run's end to the text Python receives; a value outside the enumeration falls through to
// "done".
const char* EndName(RunEnd end) {
  switch (end) {
    case RunEnd::kDone: return "done";
    case RunEnd::kUsage: return "usage";
    case RunEnd::kRefused: return "refused";
    case RunEnd::kCancelled: return "cancelled";
    case RunEnd::kFailed: return "failed";
  }
  return "done";
}

// Runs `work` on a thread of its own with the interpreter's lock released,
// looking for signals (Ctrl-C) in the meantime: a KeyboardInterrupt sets
// the cancel flag, waits for the work to stop and is raised.
template <typename Work>
void RunReleased(Work&& work, const std::shared_ptr<std::atomic<bool>>& cancel) {
  // The mutex guards done, which the worker sets and the waiting loop reads; failure is written
  // only by the worker and read only after join.
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::exception_ptr failure;
  bool interrupted = false;
  {
    // The lock stays released for the whole block, so work must not touch Python objects; leaving
    // the block takes the lock back before the throws below.
    py::gil_scoped_release released;
    std::thread worker([&] {
      try {
        // Every exception is caught, because one leaving the thread's function would end the
        // process; it is rethrown on the caller's thread after join.
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
      finished.notify_all();
    });
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        // Waits at most kSignalPoll for the worker, and a finished worker ends the loop at once.
        if (finished.wait_for(lock, kSignalPoll, [&] { return done; })) break;
      }
      // After an interrupt the loop only waits for the work to stop and checks no more signals, so
      // the error the handler set stays pending for the throw below.
      if (interrupted) continue;
      // PyErr_CheckSignals needs the interpreter's lock, so it is taken for each check and given
      // back when held leaves scope.
      py::gil_scoped_acquire held;
      if (PyErr_CheckSignals() != 0) {  // the handler raised (KeyboardInterrupt): stop the search
        interrupted = true;
        cancel->store(true);
      }
    }
    worker.join();
  }
  // An interrupt takes precedence over a failure of the work: error_already_set carries the
  // pending KeyboardInterrupt to Python.
  if (interrupted) throw py::error_already_set();
  if (failure) std::rethrow_exception(failure);
}

// Converts a JSON value recursively into the matching Python object; unsigned numbers are read as
// uint64_t so values above the int64_t range stay exact, and any other kind gives None.
py::object PythonValue(const nlohmann::ordered_json& v) {
  switch (v.type()) {
    case nlohmann::ordered_json::value_t::null: return py::none();
    case nlohmann::ordered_json::value_t::boolean: return py::bool_(v.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer: return py::int_(v.get<int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned: return py::int_(v.get<uint64_t>());
    case nlohmann::ordered_json::value_t::number_float: return py::float_(v.get<double>());
    case nlohmann::ordered_json::value_t::string: return py::str(v.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::array: {
      py::list items;
      for (const auto& item : v) items.append(PythonValue(item));
      return items;
    }
    case nlohmann::ordered_json::value_t::object: {
      py::dict items;
      for (const auto& item : v.items()) items[py::str(item.key())] = PythonValue(item.value());
      return items;
    }
    default: return py::none();
  }
}

template <typename T>
py::array_t<T> Array(const std::vector<T>& values) {
  // Given a size and a data pointer but no base, pybind11 copies the values into a new NumPy
  // array, so the array does not depend on the vector afterwards.
  return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
}

py::array_t<bool> Flags(const std::vector<char>& values) {
  // The chars become bools one by one, any nonzero char giving true.
  py::array_t<bool> flags(static_cast<py::ssize_t>(values.size()));
  auto out = flags.mutable_unchecked<1>();
  for (size_t i = 0; i < values.size(); ++i) out(static_cast<py::ssize_t>(i)) = values[i] != 0;
  return flags;
}

// The events' moments (Julian days UT), in the order of the listing.
std::vector<double> ListedJd(const Result& result) {
  std::vector<double> jd;
  // One day per listed event, read from its run and index, so the days line up with the listing's
  // rows.
  for (const ListedEvent& e : ListedEvents(result)) jd.push_back(result.runs[e.run].events[e.index].jd);
  return jd;
}

// (name, type, values) per column; the types as EventColumn names them.
py::list Columns(const SearchRun& s) {
  py::list out;
  if (!s.result) return out;
  const Result& r = *s.result;
  std::vector<EventColumn> columns;
  {
    py::gil_scoped_release released;
    columns = EventColumns(EventsAsJson(r.runs, r.style.captions(), r.style.zone), ListedJd(r), r.style.zone);
  }
  for (const EventColumn& c : columns) {
    switch (c.type) {
      case EventColumn::Type::kNumber: out.append(py::make_tuple(c.name, "number", Array(c.numbers))); break;
      case EventColumn::Type::kInteger: out.append(py::make_tuple(c.name, "integer", Array(c.integers))); break;
      case EventColumn::Type::kBool: out.append(py::make_tuple(c.name, "bool", Flags(c.present))); break;
      // Moments and offsets go out as a pair of seconds and presence flags, because an absent
      // value still holds 0 among the integers.
      case EventColumn::Type::kMoment:
        out.append(py::make_tuple(c.name, "moment", py::make_tuple(Array(c.integers), Flags(c.present))));
        break;
      case EventColumn::Type::kOffset:
        out.append(py::make_tuple(c.name, "offset", py::make_tuple(Array(c.integers), Flags(c.present))));
        break;
      case EventColumn::Type::kObject: {
        py::list values;
        for (const auto& v : c.values) values.append(PythonValue(v));
        out.append(py::make_tuple(c.name, "object", values));
        break;
      }
    }
  }
  return out;
}

// The group of each event as the study names it, in the order of the listing.
std::vector<std::string> ListedGroups(const SearchRun& s) {
  std::vector<std::string> groups;
  if (!s.result) return groups;
  const Result& r = *s.result;
  const EventCaptions captions = r.style.captions();
  for (const ListedEvent& e : ListedEvents(r))
    groups.push_back(EventGroupName(captions, r.runs[e.run], r.runs[e.run].events[e.index], true));
  return groups;
}

// The positions of a natal report: (body, longitude, speed, declination) of
// each body the report shows.
py::list NatalPositions(const SearchRun& s) {
  py::list rows;
  // The request is needed as well as the result, for the heliocentric setting and the captions.
  if (!s.result || !s.result->request) return rows;
  const Result& r = *s.result;
  const Request& request = *r.request;
  std::set<int16_t> left;
  // Bodies the result lists as unavailable are left out of the rows.
  for (const auto& entry : r.unavailableBodies) left.insert(entry.first);
  const py::object none = py::none();
  // Every body index up to kLastBodyIndex inclusive is tried; a body shows only if it passes the
  // frame class of the request's heliocentric setting.
  for (int16_t b = 0; b <= kLastBodyIndex; ++b) {
    if (!PassesFrameClass(b, request.p2.helio) || left.count(b)) continue;
    const auto i = static_cast<size_t>(b);
    // Speeds follow the longitudes' flag, and each value is None when its flag says it was not
    // kept.
    rows.append(py::make_tuple(TrimBlanks(request.p2.captions[i]),
                               r.natalLongitudesKept ? py::object(py::float_(r.natalLongitudes[i])) : none,
                               r.natalLongitudesKept ? py::object(py::float_(r.natalSpeeds[i])) : none,
                               r.natalDeclinationsKept ? py::object(py::float_(r.natalDeclinations[i])) : none));
  }
  return rows;
}

std::shared_ptr<SearchRun> RunSearchWords(const std::vector<std::string>& words) {
  // The flag is shared by RunReleased, which sets it on Ctrl-C, and by the run, which reads it to
  // stop.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  auto run = std::make_shared<SearchRun>();
  // The run fills a shared SearchRun that Python holds by shared_ptr; after an interrupt the
  // exception leaves here and the run is not returned.
  RunReleased([&] { *run = RunWords(words, cancel); }, cancel);
  return run;
}

py::dict Study(const std::shared_ptr<SearchRun>& search, const std::vector<int64_t>& listed, bool everyEvent,
               const std::vector<std::string>& groups, const std::vector<double>& jd,
               const std::vector<std::string>& words, const std::string& seriesFile, const std::string& seriesText,
               const std::string& seriesName) {
  StudyInput input;
  input.words = words;
  input.seriesFile = seriesFile;
  input.seriesText = seriesText;
  input.seriesName = seriesName;
  // A raw pointer; the caller's shared_ptr keeps the search alive for the whole call.
  input.search = search.get();
  input.listed = listed;
  input.everyEvent = everyEvent;
  input.groups = groups;
  input.jd = jd;
  // These checks come before the lock is released: StudiedEvents indexes the listing by each entry
  // of listed and the groups by each moment without checking, so an out-of-range row or unequal
  // groups and moments are refused here.
  if (search && !search->result) throw py::value_error("the search has no events to study");
  if (search)
    for (int64_t n : listed)
      if (n < 0 || static_cast<size_t>(n) >= ListedEvents(*search->result).size())
        throw py::value_error("no event " + std::to_string(n) + " in the search");
  if (!search && groups.size() != jd.size()) throw py::value_error("as many groups as moments are needed");
  StudyRun out;
  {
    // StudyWords touches no Python object, so the lock is released while it reads the series and
    // runs the study.
    py::gil_scoped_release released;
    out = StudyWords(input);
  }
  py::dict d;
  // Every field goes into the dict whatever the end, as StudyWords left it.
  d["end"] = EndName(out.end);
  d["message"] = out.message;
  d["notes"] = out.notes;
  d["table"] = out.table;
  d["paths"] = out.paths;
  d["events"] = out.events;
  d["table_settings"] = out.tableSettings;
  d["paths_settings"] = out.pathsSettings;
  d["events_settings"] = out.eventsSettings;
  d["seed"] = out.seed;
  return d;
}

py::list CommandList() {
  py::list out;
  // Commands() comes before MoreSearchCommands(), so the list keeps that order.
  for (const auto* table : {&Commands(), &MoreSearchCommands()})
    for (const CommandInfo& c : *table) out.append(py::make_tuple(c.cliName, c.summary, IsNatalReport(c)));
  return out;
}

std::vector<std::string> Trimmed(const std::string* texts, size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i) out.push_back(TrimBlanks(texts[i]));
  return out;
}

}  // namespace
}  // namespace quenfar::python

PYBIND11_MODULE(_quenfar, m) {
  using namespace quenfar;
  using namespace quenfar::python;
  m.doc() = "The compiled part of the quenfar package; use the functions of quenfar itself.";
  // Held by shared_ptr, so Python copies and studies share one run; the properties give empty
  // text, zero or false when there is no result.
  py::class_<SearchRun, std::shared_ptr<SearchRun>>(m, "SearchRun",
                                                    "How a command ran, with its events (quenfar.search keeps it in "
                                                    "DataFrame.attrs[\"quenfar\"] for quenfar.study).")
      .def_property_readonly("end", [](const SearchRun& s) { return EndName(s.end); })
      .def_property_readonly("message", [](const SearchRun& s) { return s.message; })
      .def_property_readonly("notes", [](const SearchRun& s) { return s.notes; })
      .def_property_readonly("written", [](const SearchRun& s) { return s.written; })
      .def_property_readonly("command", [](const SearchRun& s) { return s.command; })
      .def_property_readonly("words", [](const SearchRun& s) { return s.words; })
      .def_property_readonly("library_failed", [](const SearchRun& s) { return s.libraryFailed; })
      .def_property_readonly("files_failed", [](const SearchRun& s) { return s.filesFailed; })
      .def_property_readonly("listing", [](const SearchRun& s) { return s.result ? s.result->text : std::string(); })
      .def_property_readonly("zone_name",
                             [](const SearchRun& s) { return s.result ? s.result->style.zone.Name() : std::string(); })
      .def_property_readonly("zone_hours_west",
                             [](const SearchRun& s) { return s.result ? s.result->style.zone.HoursWestAt(0) : 0.0; })
      .def_property_readonly("uses_latitudes",
                             [](const SearchRun& s) {
                               // True only when a result has an ephemeris whose latitudes flag is
                               // set.
                               return s.result && s.result->ephemeris && s.result->ephemeris->latitudes;
                             })
      .def_property_readonly("is_report", [](const SearchRun& s) {
        // c is checked for null before use, since a run refused while parsing keeps an empty
        // command name.
        const CommandInfo* c = FindCommand(s.command);
        return c && IsNatalReport(*c);
      })
      .def("columns", &Columns, "The events as (name, type, values) per column, in the order of the listing.")
      .def("jd", [](const SearchRun& s) { return s.result ? Array(ListedJd(*s.result)) : py::array_t<double>(0); },
           "The events' moments (Julian days UT), in the order of the listing.")
      .def("groups", &ListedGroups, "The events' groups as the study names them, in the order of the listing.")
      .def("natal_positions", &NatalPositions, "The bodies of a natal report: (body, longitude, speed, declination).")
      .def("__copy__", [](const std::shared_ptr<SearchRun>& s) { return s; })
      .def("__deepcopy__", [](const std::shared_ptr<SearchRun>& s, py::object) { return s; })
      .def("__repr__", [](const SearchRun& s) {
        // Counts every event of every run, by the runs' event lists.
        size_t events = 0;
        if (s.result)
          for (const EventPass& pass : s.result->runs) events += pass.events.size();
        return "<quenfar search " + s.command + ": " + std::to_string(events) + " events>";
      });
  m.def("start", &StartForms, py::arg("data_folder"),
        "Reads the program's files from the folder once; \"\" or the fatal error.");
  m.def("run", &RunSearchWords, py::arg("words"),
        "Runs quenfar-cli's words (without the program's name) with the interpreter's lock released.");
  m.def("study", &Study, py::arg("search"), py::arg("listed"), py::arg("every_event"), py::arg("groups"),
        py::arg("jd"), py::arg("words"), py::arg("series_file"), py::arg("series_text"), py::arg("series_name"),
        "The study of a search's events (or of groups and moments) against a series.");
  m.def("commands", &CommandList, "(name, summary, is_report) of every command.");
  m.def("bodies", [] {
    // bodies and slots read the start form; before start has run, that is the default-constructed
    // form.
    return Trimmed(StartForm().chkP1PlanetsCaption.data(), StartForm().chkP1PlanetsCaption.size());
  });
  m.def("slots", [] { return Trimmed(StartForm().chkAspectsCaption.data(), StartForm().chkAspectsCaption.size()); });
  m.def("zones", [] { return ZoneNames(); });
  m.def(
      "zone",
      [](const std::string& text) -> py::object {
        const TimeZoneReading reading = ReadTimeZone(text);
        if (!reading.zone) return py::none();
        // HoursWestAt(0) gives the offset at Julian day 0, so a zone whose offset changes is
        // reported by the offset of that one moment.
        return py::make_tuple(reading.zone->Name(), reading.zone->HoursWestAt(0));
      },
      py::arg("text"), "(name, hours west) of a time zone text (the name empty for fixed hours), or None.");
  m.def("help_text", [] { return cli::HelpText(); });
  m.attr("version") = kVersionText;
}
