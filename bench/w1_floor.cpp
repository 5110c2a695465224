// The floor of W1 (Sun..Pluto in both sets, the six default aspects, 2005,
// one thread): its distinct library questions, recorded once, then asked
// again in the order first asked, with nothing else around them. Prints the
// CPU time of W1 and of the replay, and their ratio. Under callgrind the
// instructions of each are those of RunW1 and ReplayQuestions
// (bench/w1_floor.sh runs it both ways). Run from the folder of the
// executables, where the program's files are.

#include <cstdio>
#include <vector>

#include "astro/swe_gateway.h"
#include "cpu_time.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "form/startup.h"

namespace {

using namespace quenfar;

Quenfar W1State() {
  Quenfar q;
  StartProgram(q, ExecutableFolder(), "/tmp/quenfar_floor", false);
  q.dateFormatMode = 0;
  q.dateSeparator = '/';
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtTZ = "0";
  q.chkP1Planets.fill(0);
  q.chkP2Planets.fill(0);
  for (size_t b = 0; b <= 9; ++b) q.chkP1Planets[b] = q.chkP2Planets[b] = 1;
  q.run.threads = 1;
  return q;
}

__attribute__((noinline)) size_t RunW1(const Quenfar& q) {
  const Result r = RunCommand(q, *FindCommand("aspectarian"));
  size_t events = 0;
  for (const EventPass& pass : r.runs) events += pass.events.size();
  return events;
}

// The same run, recording its questions (not measured).
__attribute__((noinline)) std::vector<swe::Question> RecordW1(const Quenfar& q) {
  swe::CountUniqueQuestions(true);
  RunCommand(q, *FindCommand("aspectarian"));
  std::vector<swe::Question> questions = swe::DistinctBodyQuestions();
  swe::CountUniqueQuestions(false);
  return questions;
}

__attribute__((noinline)) double ReplayQuestions(const std::vector<swe::Question>& questions) {
  swe::FreshStart();
  double sum = 0;
  swe::Result out{};
  for (const swe::Question& question : questions) {
    swe::Calc(question.jdEt, question.body, question.flags, out);
    sum += out[0];
  }
  return sum;
}

}  // namespace

int main() {
  const Quenfar q = W1State();
  const std::vector<swe::Question> questions = RecordW1(q);

  const uint64_t calls0 = swe::PositionCallCount();
  const double w1From = CpuSeconds();
  const size_t events = RunW1(q);
  const double w1 = CpuSeconds() - w1From;
  const uint64_t calls = swe::PositionCallCount() - calls0;

  const double replayFrom = CpuSeconds();
  const double sum = ReplayQuestions(questions);
  const double replay = CpuSeconds() - replayFrom;

  std::printf("W1: %zu events, %llu position calls, %zu distinct body questions\n", events,
              static_cast<unsigned long long>(calls), questions.size());
  std::printf("CPU seconds: W1 %.3f, replay of its distinct questions %.3f, W1/replay %.2f (checksum %.3f)\n", w1,
              replay, replay > 0 ? w1 / replay : 0.0, sum);
  return 0;
}
