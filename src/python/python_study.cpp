/*
 * Runs a study of events against a series as quenfar-cli does with --series: the study's words are
 * parsed after the search's command, or a fixed search command for events given by hand, and
 * applied to a copy of the start form. The series is read from a file or text and the options are
 * tried on it with no events. Seed, thread count and zone are then settled, StudiedEvents gathers
 * the events, and the study gives three CSV texts, their settings, the seed and notes.
 */
#include "python/python_study.h"

#include <random>

#include "astro/time_zone.h"
#include "base/program_text.h"
#include "research/event_study.h"
#include "research/series_file.h"
#include "research/study_files.h"
#include "research/study_graph.h"

namespace quenfar::python {
namespace {

// Any search command: the shell's parsing wants one for the study's options.
constexpr const char* kStudiedCommand = "lunations";

// The events of the study, with their groups, each once.
GroupedEvents StudiedEvents(const StudyInput& input, bool splitPairs) {
  // Events given by hand pair each moment with the group at the same index, the group filling both
  // of NamedEvent's first two fields.
  if (!input.search) {
    std::vector<NamedEvent> named;
    for (size_t e = 0; e < input.jd.size(); ++e) named.push_back({input.groups[e], input.groups[e], input.jd[e]});
    return GroupNamedEvents(named);
  }
  const Result& result = *input.search->result;
  std::vector<NamedEvent> named = NamedEventsOf(result.runs, result.style.captions(), !splitPairs);
  if (input.everyEvent) return GroupNamedEvents(named);
  // The rows kept, in the order the events were found (the order of the
  // shell's study, whatever the order of the rows).
  const std::vector<ListedEvent> listed = ListedEvents(result);
  std::vector<char> kept(named.size(), 0);
  // kept is indexed by found order, so named must hold each event of all runs once, in the order
  // found; a row listed twice is kept once.
  for (int64_t n : input.listed) kept[listed[static_cast<size_t>(n)].foundOrder] = 1;
  std::vector<NamedEvent> chosen;
  for (size_t e = 0; e < named.size(); ++e)
    if (kept[e]) chosen.push_back(std::move(named[e]));
  return GroupNamedEvents(chosen);
}

}  // namespace

StudyRun StudyWords(const StudyInput& input) {
  StudyRun out;
  // With a file, the file's name names the series, else the given name.
  const std::string seriesName = input.seriesFile.empty() ? input.seriesName : input.seriesFile;
  std::vector<std::string> arguments{"quenfar-cli", input.search ? input.search->command : kStudiedCommand, "--series",
                                     seriesName};
  arguments.insert(arguments.end(), input.words.begin(), input.words.end());
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  cli::Invocation inv;
  out.message = cli::ParseArguments(static_cast<int>(argv.size()), argv.data(), inv);
  Quenfar form = StartForm();
  // Options are applied only when parsing succeeded, and either message ends the run as kUsage.
  if (out.message.empty()) out.message = cli::ApplyOptions(form, inv);
  if (!out.message.empty()) {
    out.end = RunEnd::kUsage;
    return out;
  }

  // The series, read as the shell reads it.
  SeriesFormat format;
  // A search's date order and separator take precedence over the form's, so the series reads as it
  // would for that search.
  format.dateFormatMode = input.search ? input.search->dateFormatMode : form.dateFormatMode;
  format.dateSeparator = input.search ? input.search->dateSeparator : form.dateSeparator;
  format.column = inv.study.column;
  SeriesRead read = input.seriesFile.empty() ? ReadSeriesText(input.seriesText, format, input.seriesName)
                                             : ReadSeriesFile(input.seriesFile, format);
  if (!read.series) {
    out.end = RunEnd::kRefused;
    out.message = read.problem;
    return out;
  }
  const Series& series = *read.series;
  StudyOptions options = inv.study.options;
  // An empty set of events checks the options against the series before any seed or event is
  // chosen.
  const StudyResult check = RunStudy(series, StudyEvents{}, options);
  if (!check.ok()) {
    out.end = RunEnd::kRefused;
    out.message = "the series file " + seriesName + " cannot be studied so: " + check.problem;
    return out;
  }
  // An unset seed is drawn below 1000000000 and returned, so the same study can be made again.
  if (!inv.study.seedGiven) options.seed = std::random_device{}() % 1000000000u;
  out.seed = options.seed;
  const bool threadsGiven = form.run.threads != 0;
  // A nonzero thread count on the form wins; otherwise a search's own count is used, and without a
  // search the form's.
  options.threads = threadsGiven || !input.search ? form.run.threads : input.search->threads;

  // Events given by hand stand in the zone of --tz, or UT.
  bool zoneGiven = false;
  for (const auto& [name, value] : inv.options) zoneGiven = zoneGiven || name == "--tz";
  // A search's events keep its zone; events given by hand use --tz only when that option was
  // given, else a default TimeZone.
  const TimeZone zone = input.search ? input.search->result->style.zone
                                     : (zoneGiven ? ZoneOfText(form.txtTZ) : TimeZone());
  const GroupedEvents grouped = StudiedEvents(input, inv.study.splitPairs);
  const StudyResult study = StudyGroupedEvents(grouped, zone, series, options);
  if (!study.ok()) {
    out.end = RunEnd::kRefused;
    out.message = "no study of the events against " + seriesName + ": " + study.problem;
    return out;
  }
  out.table = StudyTableCsv(study);
  out.paths = StudyPathsCsv(study);
  out.events = StudyEventsCsv(study, series);

  // The settings, with the shell's command that makes the same study from a
  // search (the words of the search, then those of the study).
  StudySettings settings;
  settings.program = std::string("quenfar (Python) ") + kVersionText;
  // Only a study of a search gets a command line and command; without one they stay as
  // StudySettings leaves them.
  if (input.search) {
    settings.commandLine = {"quenfar-cli"};
    settings.commandLine.insert(settings.commandLine.end(), input.search->words.begin(), input.search->words.end());
    settings.commandLine.insert(settings.commandLine.end(), {"--series", seriesName});
    settings.commandLine.insert(settings.commandLine.end(), input.words.begin(), input.words.end());
    // A seed drawn here is added, so the command line makes the same study again.
    if (!inv.study.seedGiven) settings.commandLine.insert(settings.commandLine.end(), {"--seed", std::to_string(options.seed)});
    settings.command = input.search->command;
  }
  settings.seriesFile = seriesName;
  settings.zone = zone;
  settings.drawsGiven = inv.study.drawsGiven;
  settings.splitPairs = inv.study.splitPairs;
  out.tableSettings = StudySettingsJson(study, series, settings, "study", "");
  out.pathsSettings = StudySettingsJson(study, series, settings, "paths", "");
  out.eventsSettings = StudySettingsJson(study, series, settings, "events", "");

  out.notes.push_back(StudySummary(study, StudiedSeriesText(seriesName, series)));
  if (study.repeatedEvents > 0)
    out.notes.push_back(std::to_string(study.repeatedEvents) +
                        " events found twice in one group (a pair in both orders) were counted once");
  return out;
}

}  // namespace quenfar::python
