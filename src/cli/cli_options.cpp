/*
 * Turns the quenfar-cli command line into an Invocation and then into the values of a Quenfar, and
 * writes the extra files a run asks for. ParseArguments runs first. It sorts each argument into a
 * flag, a valued option, a study option or the command, then checks how they combine and returns
 * the first usage problem as text. ApplyOptions then lays the kept options, in the order given,
 * onto a Quenfar that already holds the defaults and settings. After the command runs,
 * OutputClashesWithDataFiles, WriteExports and WriteStudy write the JSON, iCalendar and study
 * files and collect each failure as a line of text. HelpText builds the usage text from the
 * command tables and the default captions.
 */
#include "form/form_readers.h"
#include "cli/cli_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>

#include "base/letter_case.h"
#include "commands/input_checks.h"
#include "commands/commands.h"
#include "commands/natal_local.h"
#include "commands/scan_runs.h"
#include "base/number_text.h"
#include "app/named_output.h"
#include "form/form_inputs.h"
#include "form/settings_files.h"
#include "astro/aspect_catalogue.h"
#include "astro/body_catalogue.h"
#include "astro/comma_items.h"
#include "astro/time_zone.h"
#include "astro/time_conversions.h"
#include "output/event_export.h"
#include "research/event_groups.h"
#include "research/study_files.h"
#include "research/study_graph.h"

namespace quenfar::cli {
namespace {

// Options that take a value, either as the next argument or after "=". ParseArguments reports any
// "--" word that is in neither this set nor kFlags as an unknown option. Each name must also be
// handled by ParseArguments, TakeStudyOption or ApplyOptions, or it is accepted and then ignored.
const std::set<std::string> kValued = {"--start", "--end", "--tz", "--natal-date", "--natal-time", "--degree",
                                       "--natal-local", "--natal-zone",
                                       "--p1", "--p2", "--aspects", "--custom-angle", "--aspect-code", "--orb",
                                       "--date-format", "--out", "--settings", "--threads",
                                       "--plot", "--modulo", "--json", "--ics", "--pairs",
                                       "--series", "--column", "--horizons", "--window", "--draws", "--seed",
                                       "--change", "--study", "--paths", "--group", "--null", "--events-table"};
// Options that take no value; "--flag=x" is refused. --help, --version and --list-zones are
// matched before either set is consulted.
const std::set<std::string> kFlags = {"--helio1", "--helio2", "--natal", "--natal-too", "--sidereal",
                                      "--latitudes", "--eclipse", "--to-file", "--velmira", "--dorsek",
                                      "--merge-pairs", "--split-pairs"};

// Splits on commas, trims each item and drops empty items: "Sun, ,Moon" gives two items, and an
// empty text gives none.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ',')) {
    item = TrimBlanks(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// False for an empty text, so "" is never taken as a number. No sign or point is allowed.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Index of an item among captions (blanks ignored, any case) or as a number.
int FindIndex(const std::string& item, const std::string* captions, int count) {
  // A digits-only item is first tried as an index. Any other item, or a number at or past count,
  // falls through to the caseless caption search below.
  if (AllDigits(item)) {
    // Items longer than four digits become 99999, which stays beyond every count and keeps
    // std::stoi from throwing on a long run of digits.
    int v = std::stoi(item.size() > 4 ? std::string("99999") : item);
    if (v < count) {
      // "000" and the like are aspect captions as well as numbers: captions first.
      for (int i = 0; i < count; ++i)
        if (TrimBlanks(captions[i]) == item) return i;
      return v;
    }
  }
  // Captions are trimmed and both sides lowered, so "mars", " Mars " and "MARS" all match the
  // caption "Mars".
  for (int i = 0; i < count; ++i)
    if (Lower(TrimBlanks(captions[i])) == Lower(item)) return i;
  return -1;
}

// Slot of an item of --aspects or --orb: by caption (blanks ignored, any
// case), by index 0..17, or by a number equal to a slot's angle ("90" for
// "090"; the angle as the search reads it, single precision); -1 for none.
int FindAspectSlot(const Quenfar& q, const std::string& item) {
  // Caption or index comes first. "15" is therefore slot 15, never an angle of 15. "90" is at or
  // past the 18 slots, so it fails as an index and as a caption, then matches the slot whose
  // caption "090" reads 90 below.
  const int k = FindIndex(item, q.chkAspectsCaption.data(), kAspectCount);
  if (k >= 0) return k;
  const std::optional<double> wanted = NumberAlone(item);
  if (!wanted) return -1;
  // Only slots 0 to kCustomSlot are compared by angle; the parallel and contra-parallel slots have
  // no angle to match.
  for (int s = 0; s <= kCustomSlot; ++s) {
    const std::optional<double> angle = NumberAlone(q.chkAspectsCaption[static_cast<size_t>(s)]);
    // Both sides are narrowed to float, as the search holds its angle, so "90.0000001" still
    // matches "090".
    if (angle && static_cast<float>(*angle) == static_cast<float>(*wanted)) return s;
  }
  return -1;
}

// The message for an item that names no slot, with the slots there are.
std::string UnknownSlotMessage(const Quenfar& q, const std::string& item, const std::string& where) {
  // Lists all 18 trimmed captions, so the message shows every name the user could have typed.
  std::string slots;
  for (int s = 0; s < kAspectCount; ++s)
    slots += (s == 0 ? "" : ", ") + TrimBlanks(q.chkAspectsCaption[static_cast<size_t>(s)]);
  return "unknown aspect slot \"" + item + "\" in " + where + "; the slots are " + slots +
         " (by caption, by angle such as 90 for 090, or by index 0.." + std::to_string(kAspectCount - 1) + ")";
}

// Only the end of s is lowered, so end must be given in lower case (".png", not ".PNG").
bool EndsInCaseless(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && Lower(s.substr(s.size() - end.size())) == end;
}

// --plot goes with a search command and a name ending in .png or .svg;
// --modulo goes with --plot.
std::string PlotOptionsError(const Invocation& inv) {
  // With --help or no command there is nothing to check, and the command is known to exist from
  // here on: ParseArguments has already refused unknown ones.
  if (inv.help || inv.command.empty()) return std::string();
  if (inv.modulo != 0 && inv.plotFile.empty()) return "--modulo goes with --plot FILE";
  if (inv.plotFile.empty()) return std::string();
  const CommandInfo* command = FindCommand(inv.command);
  // FindCommand is dereferenced without a check because ParseArguments returns on an unknown
  // command before it calls this.
  if (IsNatalReport(*command))
    return "--plot draws the results of a search; " + inv.command + " is a report";
  if (!EndsInCaseless(inv.plotFile, ".png") && !EndsInCaseless(inv.plotFile, ".svg"))
    return "--plot " + inv.plotFile + ": the file name must end in .png or .svg";
  return std::string();
}

// --natal would be overridden without a word by the pair searches that run
// transit to transit whatever the option says: refuse it; those that can add
// a transit-to-natal run take it from --natal-too.
std::string NatalOptionProblem(const Invocation& inv) {
  // All four come from inv.options, where ParseArguments keeps every option that is neither an
  // output nor a study option.
  bool natal = false, local = false, zone = false, utGiven = false;
  for (const auto& [name, value] : inv.options) {
    natal = natal || name == "--natal";
    local = local || name == "--natal-local";
    zone = zone || name == "--natal-zone";
    utGiven = utGiven || name == "--natal-date" || name == "--natal-time";
  }
  if (local && !zone) return "--natal-local goes with --natal-zone, the zone of the birth time (such as Europe/Berlin)";
  if (zone && !local) return "--natal-zone goes with --natal-local \"DATE hh:mm\", the local birth time";
  if (local && utGiven) return "--natal-local gives the natal moment; it does not go with --natal-date or --natal-time";
  const CommandInfo* c = FindCommand(inv.command);
  // With no command (as with --help) c is null and nothing more is checked. kAsTicked commands
  // follow the transit option, so --natal is kept for them.
  if (!natal || !c || c->transit == TransitToTransit::kAsTicked) return std::string();
  return std::string("--natal does not go with ") + c->cliName + ", which searches transit to transit" +
         (c->transit == TransitToTransit::kNatalToo ? "; add --natal-too for a transit-to-natal run after it"
                                                    : " only");
}

// The outputs named by options (the exports), with their options.
std::vector<std::pair<const char*, const std::string*>> NamedOutputs(const Invocation& inv) {
  // The pointers point into inv, so the list is only good while inv lives. The order is --json,
  // --ics, --plot, and options left empty are omitted.
  std::vector<std::pair<const char*, const std::string*>> outputs;
  for (const auto& [option, file] : {std::pair{"--json", &inv.jsonFile}, std::pair{"--ics", &inv.icsFile},
                                     std::pair{"--plot", &inv.plotFile}})
    if (!file->empty()) outputs.emplace_back(option, file);
  return outputs;
}

// Every file the run's options name, with what names it: the exports, the
// study's tables and the settings file beside each.
std::vector<std::pair<std::string, std::string>> EveryNamedOutput(const Invocation& inv) {
  std::vector<std::pair<std::string, std::string>> outputs;
  for (const auto& [option, file] : NamedOutputs(inv)) outputs.emplace_back(option, *file);
  // Each study table can have a settings file beside it. That file is listed too, so a clash with
  // it is caught as well. An empty SettingsFileBeside result adds nothing.
  for (const auto& [option, file] : {std::pair{"--study", &inv.study.tableFile}, std::pair{"--paths", &inv.study.pathsFile},
                                     std::pair{"--events-table", &inv.study.eventsFile}}) {
    if (file->empty()) continue;
    outputs.emplace_back(option, *file);
    const std::string beside = SettingsFileBeside(*file);
    if (!beside.empty()) outputs.emplace_back(std::string("the settings of ") + option, beside);
  }
  return outputs;
}

// Two outputs of one run that would replace the same file: the later would
// destroy the earlier.
std::string SharedOutputFileProblem(const Invocation& inv) {
  // Compares each pair once, with at most nine outputs, and reports only the first clash found.
  // Example: --json out.txt with --ics out.txt gives "--json out.txt and --ics out.txt name one
  // file".
  const auto outputs = EveryNamedOutput(inv);
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t j = i + 1; j < outputs.size(); ++j)
      if (SameOutputFile(outputs[i].second, outputs[j].second))
        return outputs[i].first + " " + outputs[i].second + " and " + outputs[j].first + " " + outputs[j].second +
               " name one file; each output needs a file of its own";
  return std::string();
}

// A whole number written in digits alone, from low to high, or nothing.
std::optional<long long> DigitsNumberIn(const std::string& text, long long low, long long high) {
  // Signs and blanks are refused. The limit of 18 digits keeps std::stoll in range, since 18 nines
  // are below the 19-digit limit of long long.
  if (!AllDigits(text) || text.size() > 18) return std::nullopt;
  const long long v = std::stoll(text);
  if (v < low || v > high) return std::nullopt;
  return v;
}

// The options of the study; "" or the usage error.
std::string TakeStudyOption(Invocation::Study& study, const std::string& name, const std::string& value) {
  // Fills the Study record one option at a time. A later option of the same name replaces the
  // earlier value, and --horizons replaces the whole list.
  if (name == "--series") study.seriesFile = value;
  else if (name == "--column") {
    // The blank test is on the trimmed value, but a valid column keeps the value as given.
    if (TrimBlanks(value).empty()) return "--column takes the name of the values' column or its number (2 or later); it is empty";
    if (TrimBlanks(value) == "1")
      return "--column 1 is the dates' column, which cannot be the values; give the values' column (2 or later) or its name";
    study.column = value;
  } else if (name == "--study") study.tableFile = value;
  else if (name == "--paths") study.pathsFile = value;
  else if (name == "--events-table") study.eventsFile = value;
  else if (name == "--group") study.group = value;
  else if (name == "--null") {
    if (value == "shift") study.options.null = NullKind::kShift;
    else if (value == "years") study.options.null = NullKind::kYears;
    else if (value == "bars") study.options.null = NullKind::kBars;
    else return "--null takes shift, years or bars";
  }
  else if (name == "--horizons") {
    // The earlier list is cleared, so "--horizons 5 --horizons 10" leaves only 10. Empty items are
    // dropped: "1,,5" gives 1 and 5, while "," gives no horizon and is refused.
    study.options.horizons.clear();
    for (const std::string& item : SplitList(value)) {
      const auto h = DigitsNumberIn(item, 1, kMaxStudyHorizon);
      if (!h) return "--horizons takes bars from 1 to " + std::to_string(kMaxStudyHorizon) + ", comma-separated: " + value;
      study.options.horizons.push_back(static_cast<int>(*h));
    }
    if (study.options.horizons.empty()) return "--horizons needs at least one horizon";
  } else if (name == "--window") {
    const auto k = DigitsNumberIn(value, 0, kMaxStudyWindow);
    if (!k) return "--window takes bars from 0 to " + std::to_string(kMaxStudyWindow);
    study.options.window = static_cast<int>(*k);
  } else if (name == "--draws") {
    if (value == "auto") {
      // "auto" undoes an earlier numeric --draws: drawsGiven goes back to false.
      study.options.draws = kAutoDraws;
      study.drawsGiven = false;
      return std::string();
    }
    const auto d = DigitsNumberIn(value, 0, kMaxStudyDraws);
    if (!d) return "--draws takes auto or a number from 0 to " + std::to_string(kMaxStudyDraws);
    study.options.draws = static_cast<int>(*d);
    study.drawsGiven = true;
  } else if (name == "--seed") {
    // The upper bound is 18 nines, the largest value DigitsNumberIn's 18-digit limit can hold.
    const auto seed = DigitsNumberIn(value, 0, 999999999999999999LL);
    if (!seed) return "--seed takes a whole number from 0 to 999999999999999999";
    study.options.seed = static_cast<uint64_t>(*seed);
    study.seedGiven = true;
  } else if (name == "--change") {
    if (value == "percent") study.options.change = ChangeKind::kPercent;
    else if (value == "log") study.options.change = ChangeKind::kLog;
    else if (value == "difference") study.options.change = ChangeKind::kDifference;
    else return "--change takes percent, log or difference";
  } else if (name == "--merge-pairs") study.mergePairsGiven = true;
  else if (name == "--split-pairs") study.splitPairs = true;
  else return std::string("not a study option: ") + name;
  return std::string();
}

bool IsStudyOption(const std::string& name) {
  // Must name the same options as the branches of TakeStudyOption. A name here without a branch
  // ends parsing with "not a study option".
  static const std::set<std::string> kStudy = {"--series", "--column", "--study",  "--paths",       "--horizons",
                                               "--window", "--draws",  "--seed",   "--change",      "--merge-pairs",
                                               "--group",  "--null",   "--events-table", "--split-pairs"};
  return kStudy.count(name) > 0;
}

// The study's options go with --series and a search command.
std::string StudyOptionsError(const Invocation& inv, const std::vector<std::string>& given) {
  // given lists the study options in the order they appeared; the first one names the message when
  // --series is missing.
  if (inv.help || inv.command.empty() || given.empty()) return std::string();
  if (inv.study.seriesFile.empty()) return given.front() + " goes with --series FILE";
  // Any command starting with "natal-" is a report rather than a search, so it has no events to
  // study.
  if (inv.command.rfind("natal-", 0) == 0) return "--series goes with the search commands, not with " + inv.command;
  if (inv.modulo != 0) return "--modulo goes with the graph of a search; with --series, --plot draws the study";
  if (!inv.study.group.empty() && inv.plotFile.empty()) return "--group goes with --plot FILE";
  if (inv.study.splitPairs && inv.study.mergePairsGiven)
    return "--merge-pairs and --split-pairs do not go together (a pair's two orders are one group unless --split-pairs)";
  return std::string();
}

// The options that give a text input of the form, checked as the window
// checks its boxes and the settings files their lines.
struct InputOption {
  const char* option;
  TextInput input;
};
// The options that set a text box of the form through SetTextInput. The date options are listed
// too, but their checking is left to the run.
constexpr InputOption kInputOptions[] = {
    {"--start", TextInput::kStartDate},       {"--end", TextInput::kEndDate},
    {"--natal-date", TextInput::kNatalDate},  {"--natal-time", TextInput::kNatalTime},
    {"--tz", TextInput::kTimeZone},           {"--degree", TextInput::kZodiacDegree},
    {"--custom-angle", TextInput::kCustomAngle}, {"--aspect-code", TextInput::kAspectCode},
};

const InputOption* InputOptionNamed(const std::string& name) {
  for (const InputOption& o : kInputOptions)
    if (name == o.option) return &o;
  return nullptr;
}

bool IsDateInput(TextInput input) {
  return input == TextInput::kStartDate || input == TextInput::kEndDate || input == TextInput::kNatalDate;
}

// What a valued option takes, for messages.
std::string WhatOptionTakes(const std::string& name) {
  // A non-date input describes what it takes through its InfoOf entry. Dates depend on the date
  // order, so they get a fixed phrase.
  if (const InputOption* o = InputOptionNamed(name); o && !IsDateInput(o->input)) return InfoOf(o->input).takes;
  if (name == "--start" || name == "--end" || name == "--natal-date") return "a date in the date order in use";
  if (name == "--out") return "a folder";
  if (name == "--settings" || name == "--json" || name == "--ics" || name == "--plot") return "a file name";
  return "see quenfar-cli --help";
}

// "" or why the value of an option that gives a number input is not one it
// takes. The dates are read in the date order the options end with, and
// checked with the request.
std::string InputOptionProblem(const std::string& name, const std::string& value) {
  const InputOption* o = InputOptionNamed(name);
  // Options outside the table, and the three dates, pass here. Dates are read only after
  // --date-format is known.
  if (!o || IsDateInput(o->input)) return std::string();
  // Checked with a default DateStyle. Only non-date inputs reach this line.
  const InputRefusal refusal = CheckTextInput(o->input, value, DateStyle{});
  if (refusal.ok()) return std::string();
  return std::string(o->option) + " takes " + InfoOf(o->input).takes + "; \"" + ShownText(value) + "\" " +
         refusal.reason;
}

void RewriteDate(const DateStyle& from, const DateStyle& to, std::string& text) {
  // A text that does not parse in the old order is left as it was.
  if (auto d = ParseDateText(from, text)) text = FormatDateByMode(to, *d);
}

}  // namespace

// Every argument is kept in inv.arguments for the study settings file. Any word not starting with
// "--" (except -h) is the command, and the first problem found ends parsing with its message.
std::string ParseArguments(int argc, char** argv, Invocation& inv) {
  std::vector<std::string> studyOptions;
  inv.arguments.assign(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      inv.help = true;
      continue;
    }
    if (a == "--version") {
      inv.version = true;
      continue;
    }
    if (a == "--list-zones") {
      inv.listZones = true;
      continue;
    }
    if (a.rfind("--", 0) == 0) {
      std::string value;
      const size_t eq = a.find('=');
      bool inlineValue = false;
      // The split is at the first "=", so "--orb=090=3" gives the value "090=3", which
      // ApplyOptions splits again at its own "=".
      if (eq != std::string::npos && a != "--orb") {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        inlineValue = true;
      }
      if (kValued.count(a)) {
        if (!inlineValue) {
          if (i + 1 >= argc) return "option " + a + " needs a value";
          value = argv[++i];
          // "--start --out DIR": the date was left out, and the next option
          // would be read as one. A value that begins so is given as --start=...
          if (value.rfind("--", 0) == 0)
            return "option " + a + " needs a value (" + WhatOptionTakes(a) + "), and " + value + " is an option; " +
                   a + "=" + value + " gives a value that begins with --";
        }
        if (a == "--settings") inv.settingsFile = value;
        else if (a == "--out") inv.outDir = value;
        else if (a == "--plot") inv.plotFile = value;
        else if (a == "--modulo") {
          // Only these four texts pass, so std::stoi cannot fail on them.
          if (value != "360" && value != "90" && value != "45" && value != "30") return "--modulo takes 360, 90, 45 or 30";
          inv.modulo = std::stoi(value);
        }
        else if (a == "--json") inv.jsonFile = value;
        else if (a == "--ics") inv.icsFile = value;
        else if (IsStudyOption(a)) {
          const std::string problem = TakeStudyOption(inv.study, a, value);
          if (!problem.empty()) return problem;
          studyOptions.push_back(a);
        } else inv.options.emplace_back(a, value);
      } else if (kFlags.count(a)) {
        if (inlineValue) return "option " + a + " takes no value";
        if (IsStudyOption(a)) {
          // The result is ignored because the only study flags, --merge-pairs and --split-pairs,
          // always return "".
          TakeStudyOption(inv.study, a, "");
          studyOptions.push_back(a);
        } else inv.options.emplace_back(a, "");
      } else {
        return "unknown option " + a;
      }
      continue;
    }
    // A second non-option word is refused rather than treated as an argument of the first.
    if (!inv.command.empty()) return "more than one command: " + inv.command + " and " + a;
    inv.command = a;
  }
  // --help, --version and --list-zones may stand alone without a command.
  if (!inv.help && !inv.version && !inv.listZones && inv.command.empty()) return "no command given";
  // The checks below rely on the command being known: PlotOptionsError dereferences FindCommand's
  // result.
  if (!inv.command.empty() && !FindCommand(inv.command)) return "unknown command " + inv.command;
  // These exports need found events, which the natal reports do not produce.
  if ((!inv.jsonFile.empty() || !inv.icsFile.empty()) && inv.command.rfind("natal-", 0) == 0)
    return "--json and --ics go with the search commands, not with " + inv.command;
  const std::string natalProblem = NatalOptionProblem(inv);
  if (!natalProblem.empty()) return natalProblem;
  const std::string studyProblem = StudyOptionsError(inv, studyOptions);
  if (!studyProblem.empty()) return studyProblem;
  const std::string plotProblem = PlotOptionsError(inv);
  if (!plotProblem.empty()) return plotProblem;
  const std::string shared = SharedOutputFileProblem(inv);
  if (!shared.empty()) return shared;
  // No data folders are passed here, so only the clash between the series and the named outputs is
  // checked at this point.
  return SeriesOutputProblem(inv, {});
}

std::string ApplyOptions(Quenfar& q, const Invocation& inv, std::vector<std::string>* notes) {
  // Every number input is checked before anything is set, so a bad --tz or --degree leaves q
  // unchanged. A later problem, such as an unknown body, returns with the options before it
  // already applied.
  for (const auto& [name, value] : inv.options)
    if (const std::string problem = InputOptionProblem(name, value); !problem.empty()) return problem;
  // Options are applied in command-line order, so a later repeat replaces an earlier one and the
  // order can matter.
  for (const auto& [name, value] : inv.options) {
    if (const InputOption* o = InputOptionNamed(name)) {
      SetTextInput(q, o->input, value);
      // The custom slot's caption follows the new angle. An --aspects or --orb later in the
      // options can then name the slot by that caption.
      if (o->input == TextInput::kCustomAngle) SyncCustomAspectCaption(q);
    } else if (name == "--p1" || name == "--p2") {
      if (name == "--p2") q.voidOfCourseToP2Set = true;  // void-of-course: to these bodies, not Sun..Pluto
      auto& boxes = name == "--p1" ? q.chkP1Planets : q.chkP2Planets;
      const auto& captions = name == "--p1" ? q.chkP1PlanetsCaption : q.chkP2PlanetsCaption;
      // The defaults and settings are cleared first, so "--p1 Sun,Moon" ticks exactly those two.
      // An empty list ticks none.
      boxes.fill(0);
      for (const auto& item : SplitList(value)) {
        const int i = FindIndex(item, captions.data(), kBodyCount);
        if (i < 0) return "unknown body \"" + item + "\" in " + name;
        boxes[static_cast<size_t>(i)] = 1;
      }
    } else if (name == "--aspects") {
      // As with the bodies, only the listed slots stay ticked.
      q.chkAspects.fill(0);
      for (const auto& item : SplitList(value)) {
        const int k = FindAspectSlot(q, item);
        if (k < 0) return UnknownSlotMessage(q, item, "--aspects");
        q.chkAspects[static_cast<size_t>(k)] = 1;
      }
    } else if (name == "--orb") {
      // The first "=" separates the slot from the orb, so "--orb 090=3" gives the slot "090" and
      // the orb "3".
      const size_t eq = value.find('=');
      if (eq == std::string::npos) return "--orb needs SLOT=N";
      const std::string slot = TrimBlanks(value.substr(0, eq));
      const int k = FindAspectSlot(q, slot);
      if (k < 0) return UnknownSlotMessage(q, slot, "--orb " + value);
      const std::string orb = TrimBlanks(value.substr(eq + 1));
      // An orb is a single digit, 0 to 9; "10" and "3.5" are refused.
      if (orb.size() != 1 || !std::isdigit(static_cast<unsigned char>(orb[0])))
        return "an orb is one digit: --orb " + value;
      q.txtAspOrb[static_cast<size_t>(k)] = orb;
    } else if (name == "--helio1") q.chkP1Planets_G_or_H = 1;
    else if (name == "--helio2") q.chkP2Planets_G_or_H = 1;
    else if (name == "--natal") SelectTransitOption(q, 0);
    else if (name == "--natal-too") q.chkDoTransitTONatalToo = 1;
    else if (name == "--sidereal") q.chkUseSiderealZodiac = 1;
    else if (name == "--latitudes") q.chkUseLatitudes = 1;
    else if (name == "--eclipse") q.chkEclipse = 1;
    else if (name == "--to-file") q.chkWriteToFile = 1;
    else if (name == "--pairs") q.midpointPairs = value;
    else if (name == "--velmira") q.mnuUseVelmiraDisplaySettings = true;
    else if (name == "--dorsek") q.mnuUseDorsekDisplaySettings = true;
    else if (name == "--threads") {
      // The limit of three digits keeps std::stoi in range. "000" reads 0 and is refused, which
      // leaves 1 to 999.
      if (!AllDigits(value) || value.size() > 3 || std::stoi(value) < 1)
        return "--threads takes a number of threads from 1 to 999";
      q.run.threads = std::stoi(value);
    } else if (name == "--date-format") {
      if (value != "0" && value != "1" && value != "2") return "--date-format takes 0, 1 or 2";
      // Dates typed with --start and the like come after in the options and
      // are read in the new order; the dates already there are rewritten.
      const DateStyle before = q.dateStyle();
      // Safe because the value was checked to be a single digit 0, 1 or 2.
      q.dateFormatMode = static_cast<int16_t>(value[0] - '0');
      // The dates already set (defaults, settings, earlier --start) are rewritten into the new
      // order. Example: after --date-format 2, "12/01/2005" read month/day/year is rewritten in
      // year/month/day order.
      RewriteDate(before, q.dateStyle(), q.txtStartdate);
      RewriteDate(before, q.dateStyle(), q.txtEndDate);
      RewriteDate(before, q.dateStyle(), q.txtNatalDate);
    }
  }
  // A local birth time, read in the date order the options ended with.
  std::string natalLocal, natalZone;
  // If an option is repeated, the last value wins. ParseArguments has already ensured that the two
  // come together and exclude --natal-date and --natal-time.
  for (const auto& [name, value] : inv.options) {
    if (name == "--natal-local") natalLocal = value;
    else if (name == "--natal-zone") natalZone = value;
  }
  if (!natalLocal.empty() || !natalZone.empty()) {
    // The date style is read after the whole loop, so a --date-format anywhere on the line governs
    // how the local date is read.
    const NatalFromLocal n = ConvertNatalFromLocalText(q.dateStyle(), natalLocal, natalZone);
    if (!n.problem.empty()) return n.problem;
    // The converted moment replaces the natal date and time in UT, as --natal-date and
    // --natal-time would.
    SetTextInput(q, TextInput::kNatalDate, n.natalDate);
    SetTextInput(q, TextInput::kNatalTime, n.natalTime);
    if (notes) {
      notes->push_back("natal moment: " + n.said);
      if (!n.warning.empty()) notes->push_back("warning: " + n.warning);
    }
  }
  return std::string();
}

std::string OutputClashesWithDataFiles(const Result& outcome, const Invocation& inv) {
  // Only data files written successfully count. A clash means the export was held back and the
  // data file was kept.
  for (const auto& [option, file] : NamedOutputs(inv))
    for (const FileStatus& data : outcome.files)
      if (data.ok() && SameOutputFile(*file, data.path))
        return std::string(option) + " " + *file + " names the data file " + data.path +
               " that this run has just written; it was kept, and " + option + " was not written";
  return std::string();
}

std::string WriteExports(const Result& outcome, const Invocation& inv, const std::string& dtstamp,
                         std::vector<std::string>* written) {
  std::string errors;
  // After a library failure there are no events, so the existing JSON and iCalendar files are left
  // as they were. --plot is not written here and gets no message.
  if (KeepFilesAfterLibraryFailure(outcome)) {
    for (const auto& [option, file] : NamedOutputs(inv))
      if (std::string(option) != "--plot")
        errors += "The file " + *file + " (" + option +
                  ") was left as it was: the ephemeris library failed and nothing was found to write.\n";
    return errors;
  }
  // Each is written as it is made.
  auto write = [&](const std::string& path, const std::function<void(const TextSink&)>& produce) {
    const std::string e = WriteExportFile(path, produce);
    if (!e.empty()) errors += e + "\n";
    else if (written) written->push_back(path);
  };
  if (!inv.jsonFile.empty())
    write(inv.jsonFile, [&](const TextSink& sink) {
      EventsAsJsonLines(outcome.runs, outcome.style.captions(), outcome.style.zone, sink);
    });
  if (!inv.icsFile.empty())
    write(inv.icsFile, [&](const TextSink& sink) {
      // dtstamp is passed in, so one run uses a single stamp for the whole calendar.
      EventsAsICalendar(outcome.runs, outcome.style.captions(), kVersionText, dtstamp, sink);
    });
  return errors;
}

std::string StudiedSeries(const Invocation& inv, const Series& series) { return StudiedSeriesText(inv.study.seriesFile, series); }

std::string SeriesOutputProblem(const Invocation& inv, const std::vector<std::string>& dataFolders) {
  const std::string& series = inv.study.seriesFile;
  // With no series there is nothing to clash with.
  if (series.empty()) return std::string();
  for (const auto& [what, file] : EveryNamedOutput(inv))
    if (SameOutputFile(series, file))
      return "--series " + series + " is also the output of " + what + " " + file +
             ": the run would replace the series it reads; name another file";
  // The data files are named by the command and the dates and replace any
  // file of their name in their folder.
  std::error_code error;
  // The series' folder is made absolute and canonical. If that fails, the folder check below is
  // skipped.
  const std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(series, error).parent_path(), error);
  if (!error)
    for (const std::string& data : dataFolders) {
      std::error_code e;
      const std::filesystem::path d = std::filesystem::weakly_canonical(std::filesystem::absolute(data, e), e);
      // Canonical paths are compared, so "./data" and an absolute path to the same folder match.
      if (!e && d == folder)
        return "--series " + series + " lies in " + data +
               ", where the run writes its data files and replaces files of their names; keep the series elsewhere";
    }
  return std::string();
}

// problem must not be null. A negative result comes with a message in *problem and means no group
// can be drawn.
int GraphedGroup(const StudyResult& study, const Invocation& inv, std::string* problem) {
  if (inv.study.group.empty()) {
    const int group = StrongestGroup(study);
    if (group < 0) *problem = "no group of events has a path to draw (--window " + std::to_string(study.options.window) + ")";
    return group;
  }
  const int group = GroupNamed(study, inv.study.group);
  if (group < 0) {
    std::vector<std::string> names;
    for (const GroupStudy& g : study.groups) names.push_back(g.name);
    std::string list;
    // The message lists at most 12 group names, then ", ..." if there are more.
    for (size_t i = 0; i < names.size() && i < 12; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > 12) list += ", ...";
    *problem = "there is no group \"" + inv.study.group + "\" among the events; the groups are " + list;
  }
  return group;
}

std::string WriteStudy(const Result& outcome, const Invocation& inv, const Series& series, std::string* standardOutput,
                       std::string* note, std::vector<std::string>* written, StudyResult* result) {
  // The study is computed even when it will fail, so *result holds the problem too. standardOutput
  // and note must not be null.
  const StudyResult study = StudyCommandEvents(outcome.runs, outcome.style.captions(), outcome.style.zone, series,
                                               inv.study.options, inv.study.splitPairs);
  if (result) *result = study;
  if (!study.ok()) return "quenfar-cli: no study of the events against " + inv.study.seriesFile + ": " + study.problem + "\n";
  const std::string what = StudiedSeries(inv, series);
  StudySettings settings;
  settings.program = std::string("quenfar-cli ") + kVersionText;
  settings.commandLine = inv.arguments;
  settings.command = inv.command;
  settings.seriesFile = inv.study.seriesFile;
  settings.zone = outcome.style.zone;
  settings.drawsGiven = inv.study.drawsGiven;
  settings.splitPairs = inv.study.splitPairs;
  std::string errors;
  // A table's settings file is written only after the table itself was written. A failed table
  // leaves no settings file, and each failure adds one line to errors.
  const auto write = [&](const std::string& path, const std::string& text, const char* table) {
    const std::string e = WriteExportFile(path, text);
    if (!e.empty()) {
      errors += e + "\n";
      return;
    }
    if (written) written->push_back(path);
    const std::string beside = SettingsFileBeside(path);
    if (beside.empty()) return;
    const std::string j = WriteExportFile(beside, StudySettingsJson(study, series, settings, table, path));
    if (!j.empty()) errors += j + "\n";
    else if (written) written->push_back(beside);
  };
  // Without --study the table goes to standard output after the listing, separated by a Windows
  // line end.
  if (inv.study.tableFile.empty()) *standardOutput += "\r\n" + StudyTableCsv(study);
  else write(inv.study.tableFile, StudyTableCsv(study), "study");
  if (!inv.study.pathsFile.empty()) write(inv.study.pathsFile, StudyPathsCsv(study), "paths");
  if (!inv.study.eventsFile.empty()) write(inv.study.eventsFile, StudyEventsCsv(study, series), "events");
  *note = "quenfar-cli: " + StudySummary(study, what) +
          (inv.study.tableFile.empty() ? std::string() : "; table in " + inv.study.tableFile) + "\n";
  // A pair found in both orders within one group counts once, and the note says how many such
  // events there were.
  if (study.repeatedEvents > 0)
    *note += "quenfar-cli: " + std::to_string(study.repeatedEvents) +
             " events found twice in one group (a pair in both orders) were counted once\n";
  return errors;
}

namespace {

// Items joined by ", " on lines of at most 90 characters, each indented by two blanks.
std::string WrappedList(const std::vector<std::string>& items) {
  // The line starts with one blank and each item brings its own, which gives the two-blank indent
  // and the ", " between items. A line is ended before an item that would take it past 90
  // characters, but an item longer than that still gets a line to itself.
  std::string text, line = " ";
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string item = " " + items[i] + (i + 1 < items.size() ? "," : "");
    if (line.size() + item.size() > 90) {
      text += line + "\n";
      line = " ";
    }
    line += item;
  }
  return text + line + "\n";
}

}  // namespace

// The usage text is built fresh on each call from the command tables and the default captions, so
// the lists follow those tables.
std::string HelpText() {
  std::ostringstream out;
  out << "Usage: quenfar-cli COMMAND [OPTIONS]\n\n"
         "Runs one command of the Quenfar main window and prints what its results box would show.\n\n"
         "Commands:\n";
  for (const auto& c : Commands()) {
    std::string name = c.cliName;
    // Pads the name to 24 columns to line up the summaries; a longer name is cut to 24.
    name.resize(24, ' ');
    out << "  " << name << c.summary << "\n";
  }
  out << "\nMore searches (the window's More searches menu):\n";
  for (const auto& c : MoreSearchCommands()) {
    std::string name = c.cliName;
    name.resize(24, ' ');
    out << "  " << name << c.summary << "\n";
  }
  out << "\nOptions (applied after the defaults, Quenfar.ini and --settings, in order):\n"
         "  --settings FILE.opt     load a settings file first\n"
         "  --start DATE            start date: 2005-12-01 (year-month-day) in any language, or in\n"
         "                          the date order in use (12/01/2005 for month/day/year)\n"
         "  --end DATE              end date, as 2005-12-31\n"
         "  --tz HOURS|ZONE         time zone: hours west of Greenwich (8, -5.5), the same all year,\n"
         "                          or a zone's name (Europe/Berlin, America/New_York, UTC): each\n"
         "                          local time then has the offset in force on its day\n"
         "  --list-zones            print the zone names --tz and --natal-zone take\n"
         "  --natal-date DATE       natal date, as 1949-09-22\n"
         "  --natal-time H.MM       natal time, UT\n"
         "  --natal-local \"DATE hh:mm\"  the natal moment as a local birth time, with\n"
         "  --natal-zone ZONE       the zone it was read in: sets the natal date and time in UT\n"
         "  --degree X              zodiac decimal degree\n"
         "  --p1 LIST, --p2 LIST    bodies of each set, by caption or index, comma-separated\n"
         "  --aspects LIST          aspect slots, by caption (000, 090, par, c.p), angle (90) or index\n"
         "  --custom-angle X        the custom aspect angle\n"
         "  --aspect-code N         data code of the custom aspect\n"
         "  --orb SLOT=N            orb of a slot (one digit), the slot named as in --aspects\n"
         "  --helio1, --helio2      take that set heliocentrically\n"
         "  --natal                 transit to natal planets\n"
         "  --natal-too             do transit to natal too\n"
         "  --sidereal              sidereal zodiac (Lahiri)\n"
         "  --latitudes             ecliptic latitudes instead of declinations\n"
         "  --eclipse               check for eclipse (ZV aspects)\n"
         "  --to-file               also write the event table text file\n"
         "  --velmira, --dorsek     listing layouts\n"
         "  --date-format 0|1|2     month/day/year, day/month/year or year/month/day\n"
         "  --out DIR               write data_output/ and write_to_file/ under DIR\n"
         "  --threads N             search on N threads (default: one per core)\n"
         "  --pairs A/B,C/D         the pairs of the midpoints command, by caption or index\n"
         "                          (void-of-course takes Sun..Pluto, or the bodies of --p2)\n"
         "  --json FILE             also write the events as JSON Lines (search commands)\n"
         "  --ics FILE              also write the events as an iCalendar file (search commands)\n"
         "  --plot FILE             after the listing and files, draw the command's graph into FILE\n"
         "                          (.svg or .png by the name)\n"
         "  --modulo 360|90|45|30   with --plot: draw the graphic ephemeris instead, the longitudes\n"
         "                          of the ticked bodies on the full circle or folded modulo 90, 45, 30\n"
         "  --series FILE.csv       study the command's events against a series: a date column and\n"
         "                          number columns (a heading row or none; \".\" decimals)\n"
         "  --column NAME           the series' value column, by heading or number (default: Close\n"
         "                          where there is one, else the first after the date)\n"
         "  --horizons 1,5,10,20    bars after each event at which the change is taken\n"
         "  --window 30             the average path from so many bars before to as many after\n"
         "  --draws auto|N          null draws per group: enough for the table (auto), at most N, or\n"
         "                          0 (no test); a clear null stops early\n"
         "  --null shift|years|bars what the events are compared with: their bars shifted together\n"
         "                          by a random offset (default), by whole years (keeps the season),\n"
         "                          or as many bars drawn at random\n"
         "  --seed N                seed of the random draws (default: a new one, printed)\n"
         "  --change percent|log|difference   the change of the series (default percent)\n"
         "  --split-pairs           two groups for the two orders of a pair (Mars 090 Saturn and\n"
         "                          Saturn 090 Mars; by default one, each event counted once)\n"
         "  --study FILE.csv        write the study table there (default: after the listing); each\n"
         "                          table of the study has its settings in FILE.json beside it\n"
         "  --paths FILE.csv        write the groups' average paths and bands there\n"
         "  --events-table FILE.csv write one row per event there (group, moment, base bar, changes)\n"
         "  --group NAME            with --plot: draw the average path of this group (default: the\n"
         "                          group with the smallest q-value) instead of the command's graph\n"
         "  --help                  show this text and exit\n"
         "  --version               show the version and exit\n\n"
         "A FILE of --json, --ics or --plot that is a stream (-, /dev/stdout, /dev/stderr, a pipe,\n"
         "a terminal, the file standard output goes to) is written in place after the listing.\n\n";
  // The captions as the program starts with them (those from 21 to 36 come
  // from asteroid_specification.txt, the custom slot's from --custom-angle).
  std::vector<std::string> bodies, slots;
  // These are the captions before any settings or asteroid file changes them, trimmed as FindIndex
  // compares them.
  for (int16_t i = 0; i < kBodyCount; ++i) bodies.push_back(TrimBlanks(DefaultBodyCaption(i)));
  for (int16_t k = 0; k < kAspectCount; ++k) slots.push_back(TrimBlanks(DefaultAspectCaption(k)));
  out << "Bodies of --p1 and --p2, by caption (any case) or by index from 0:\n" << WrappedList(bodies)
      << "\nAspect slots of --aspects and --orb, by caption or by index from 0:\n" << WrappedList(slots)
      << "\nExit codes: 0 done; 1 an input could not be used, the ephemeris library failed, or a file\n"
         "or standard output could not be written (the message says which and why); 2 usage error;\n"
         "130 and 143 stopped by Ctrl-C or SIGTERM (during the search nothing is written; once the\n"
         "outputs are being written, they are all finished first).\n";
  return out.str();
}

}  // namespace quenfar::cli
