// A run of any length is held in little memory: its events go to a
// temporary file as they pile up and its listing, data files and exports
// are written a piece at a time. The bytes are those of a run held whole,
// and an output that fails part-way leaves nothing under its name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/event_list.h"
#include "commands/commands.h"
#include "commands/longitude_commands.h"
#include "output/event_export.h"
#include "support/command_line_runs.h"
#include "support/test_program.h"

namespace {

using quenfar::Event;
using quenfar::EventList;
using quenfar::testing::FileSet;

Event EventAt(int n) {
  Event e;
  e.jd = 2451545.0 + n * 0.37;
  e.lon1 = n * 1.5;
  e.p1 = static_cast<int16_t>(n % 11);
  e.slot = static_cast<int16_t>(n % 7);
  return e;
}

// Holds the events in memory a few at a time for as long as it lives.
struct FewInMemory {
  explicit FewInMemory(size_t events) { EventList::SetMemoryEventsForTesting(events); }
  ~FewInMemory() { EventList::SetMemoryEventsForTesting(0); }
};

// Every way a list is read and changed gives what a vector would, once its
// events are in the file.
TEST(EventList, GivesBackWhatWentInOnceInTheFile) {
  const FewInMemory few(5);
  EventList list;
  std::vector<Event> expected;
  for (int n = 0; n < 203; ++n) {
    list.push_back(EventAt(n));
    expected.push_back(EventAt(n));
  }
  ASSERT_TRUE(list.spilled());
  const auto same = [](const EventList& l, const std::vector<Event>& v) {
    ASSERT_EQ(l.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      const Event e = l[i];
      ASSERT_EQ(e.jd, v[i].jd) << i;
      ASSERT_EQ(e.lon1, v[i].lon1) << i;
      ASSERT_EQ(e.p1, v[i].p1) << i;
    }
  };
  same(list, expected);
  // Read backwards and across the file and the memory: the threads' caches hold no stale runs.
  for (size_t i = expected.size(); i-- > 0;) ASSERT_EQ(list[i].jd, expected[i].jd);
  // A copy and the original each go on with events of their own.
  const EventList copy = list;
  EventList onward = list;
  std::vector<Event> expectedList = expected, expectedOnward = expected;
  for (int n = 0; n < 12; ++n) {
    list.push_back(EventAt(5000 + n));
    expectedList.push_back(EventAt(5000 + n));
    onward.push_back(EventAt(7000 + n));
    expectedOnward.push_back(EventAt(7000 + n));
  }
  same(copy, expected);
  same(list, expectedList);
  same(onward, expectedOnward);
  list.Truncate(57);
  expected.resize(57);
  same(list, expected);
  list.Change([](size_t i, Event& e) { e.lon2 = static_cast<double>(i); });
  list.KeepIf([](const Event& e) { return e.p1 != 3; });
  std::vector<Event> changed;
  for (size_t i = 0; i < expected.size(); ++i) {
    expected[i].lon2 = static_cast<double>(i);
    if (expected[i].p1 != 3) changed.push_back(expected[i]);
  }
  same(list, changed);
  for (size_t i = 0; i < changed.size(); ++i) ASSERT_EQ(list[i].lon2, changed[i].lon2);
  // Many lists one after the other, as the pairs of a search make them: each
  // reads its own events, never those a thread read from another's file.
  for (int n = 0; n < 300; ++n) {
    EventList other;
    for (int k = 0; k < 20; ++k) other.push_back(EventAt(n * 1000 + k));
    for (int k = 0; k < 20; ++k) ASSERT_EQ(other[static_cast<size_t>(k)].jd, EventAt(n * 1000 + k).jd) << n;
  }
}

FileSet Outputs(const std::vector<std::string>& args, int threads) {
  return quenfar::testing::RunCommandLine(args, threads, true);
}

// The commands whose events come in the most ways (pairs in both orders, a
// natal run after the transits, influence windows put in afterwards, the
// runs of two buttons, events of one body, a More search), run with a few
// events in memory give the bytes of a run held whole: listing, data files,
// event table file and JSON.
TEST(StreamedOutput, FewEventsInMemoryGiveTheSameBytes) {
  const std::vector<std::vector<std::string>> commands = {
      {"aspectarian", "--p1", "Sun,Moon,Mars", "--p2", "Sun,Moon,Mars,Jupiter", "--natal-too", "--to-file",
       "--start", "01/01/2004", "--end", "12/31/2005"},
      {"influence", "--p1", "Sun,Mars", "--p2", "Jupiter,Saturn", "--start", "01/01/2000", "--end", "12/31/2009"},
      {"buttons-1-and-4", "--p1", "Sun,Mars", "--p2", "Jupiter,Saturn", "--aspects", "000,090,180,par,c.p",
       "--start", "01/01/2000", "--end", "12/31/2009"},
      {"direction-change", "--p1", "Mercury,Venus,Mars", "--start", "01/01/2000", "--end", "12/31/2009"},
      {"lunations", "--start", "01/01/2000", "--end", "12/31/2003"},
  };
  for (const auto& args : commands) {
    const FileSet whole = Outputs(args, 2);
    ASSERT_GT(whole.at("events.jsonl").size(), 0u) << args[0];
    const FewInMemory few(3);
    for (int threads : {1, 2}) {
      const FileSet streamed = Outputs(args, threads);
      ASSERT_EQ(streamed.size(), whole.size()) << args[0];
      for (const auto& [name, bytes] : whole)
        EXPECT_TRUE(streamed.at(name) == bytes) << args[0] << " on " << threads << " threads: " << name
                                                << " differs at "
                                                << quenfar::testing::FirstDifference(bytes, streamed.at(name));
    }
  }
}

// An export that cannot be written whole (the file size limit is reached
// part-way, as a full disk would stop it) says so and leaves no file under
// its name, nor a temporary one beside it; one written whole is there.
TEST(StreamedOutput, AFailurePartWayLeavesNothingUnderTheName) {
  const std::string folder = quenfar::testing::MakeTempFolder();
  const std::string path = folder + "/events.jsonl";
  const auto produce = [](const quenfar::TextSink& sink) {
    const std::string line(1000, 'x');
    for (int n = 0; n < 2000; ++n) sink(line + "\n");  // 2 MB, in pieces
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{512 * 1024, 512 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string error = quenfar::WriteExportFile(path, produce);
    _exit(error.find("Cannot write the file " + path) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported with the file's name";
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing is left in " << folder;
  EXPECT_EQ(quenfar::WriteExportFile(path, produce), "");
  EXPECT_EQ(std::filesystem::file_size(path), 2000u * 1001u);
  std::filesystem::remove_all(folder);
}

// A search stopped part-way writes no data file, with its events in the
// temporary file or not.
TEST(StreamedOutput, AStopDuringTheSearchWritesNoFile) {
  const FewInMemory few(3);
  quenfar::Quenfar q = quenfar::testing::StartedProgram();
  quenfar::testing::TickOnly(q.chkP1Planets, {0, 1, 4});
  quenfar::testing::TickOnly(q.chkP2Planets, {0, 1, 4, 5});
  quenfar::testing::TickAspects(q, {0, 3});
  q.txtStartdate = "01/01/2000";
  q.txtEndDate = "12/31/2009";
  q.run.threads = 2;
  auto cancel = q.run.cancel;
  q.run.progress = [cancel](double done) {
    if (done > 0.3) cancel->store(true);
  };
  const quenfar::Result o = quenfar::testing::Click(q, quenfar::cmdAspectarian_Click);
  EXPECT_TRUE(o.cancelled);
  EXPECT_TRUE(o.files.empty());
  for (const char* folder : {"/data_output", "/write_to_file"}) {
    const std::string path = q.outputFolder + folder;
    if (std::filesystem::exists(path)) {
      EXPECT_TRUE(std::filesystem::is_empty(path)) << path;
    }
  }
}

}  // namespace

// Where the events of a run cannot be read back from their temporary file
// (an input/output error of its disk), the command fails with the cause;
// nothing escapes to end the program.
TEST(StreamedOutput, EventsThatCannotBeReadBackFailTheCommand) {
  const quenfar::CommandInfo failing{
      "failing", "cmdFailing", "failing", "a command whose events cannot be read back",
      [](const quenfar::Request&, const quenfar::RunControl&) -> quenfar::Result {
        throw std::runtime_error("the events kept in a temporary file cannot be read back: Input/output error");
      }};
  quenfar::Request request;
  request.listingText = true;
  quenfar::Result r;
  EXPECT_NO_THROW(r = quenfar::Run(failing, request, quenfar::RunControl{}));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.filesFailed);
  EXPECT_NE(r.error.find("cannot be read back: Input/output error"), std::string::npos) << r.error;
}
