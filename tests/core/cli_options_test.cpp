// The options of quenfar-cli set the inputs they name, on a started program,
// and a run takes them: the bodies of each set, the aspect slots and orbs,
// the frames of the sets and "Do transit to natal too".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "output/event_views.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

// The program after the options of a command line; "" or the usage error.
std::string Apply(Quenfar& q, std::vector<std::string> words) {
  words.insert(words.begin(), "quenfar-cli");
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  cli::Invocation inv;
  const std::string usage = cli::ParseArguments(static_cast<int>(argv.size()), argv.data(), inv);
  if (!usage.empty()) return usage;
  return cli::ApplyOptions(q, inv);
}

std::vector<int> Ticked(const std::array<CheckValue, kBodyCount>& boxes) {
  std::vector<int> ticked;
  for (int i = 0; i < kBodyCount; ++i)
    if (boxes[static_cast<size_t>(i)] != 0) ticked.push_back(i);
  return ticked;
}

}  // namespace

TEST(CliOptions, BodiesOfEachSetByCaptionOrIndex) {
  Quenfar q = StartedProgram();
  ASSERT_EQ(Apply(q, {"aspectarian", "--p1", "Sun, MARS ,21", "--p2", "mean lilith,Tr Node,38"}), "");
  EXPECT_EQ(Ticked(q.chkP1Planets), (std::vector<int>{0, 4, 21}));   // the Moon of the defaults is gone
  EXPECT_EQ(Ticked(q.chkP2Planets), (std::vector<int>{11, 12, 38}));  // and Venus
  EXPECT_NE(Apply(q, {"aspectarian", "--p1", "Plutonium"}), "");
}

TEST(CliOptions, AspectSlotsAndOrbs) {
  Quenfar q = StartedProgram();
  ASSERT_EQ(Apply(q, {"aspectarian", "--aspects", "000,090,51.43,par", "--orb", "090=4", "--orb", "c.p=0"}), "");
  std::vector<int> slots;
  for (int k = 0; k < kAspectCount; ++k)
    if (q.chkAspects[static_cast<size_t>(k)] != 0) slots.push_back(k);
  EXPECT_EQ(slots, (std::vector<int>{0, 7, 15, 16}));
  EXPECT_EQ(q.txtAspOrb[7], "4");
  EXPECT_EQ(q.txtAspOrb[17], "0");
  EXPECT_EQ(q.txtAspOrb[0], "3");  // the others keep theirs
  EXPECT_NE(Apply(q, {"aspectarian", "--orb", "090=12"}), "");
  EXPECT_NE(Apply(q, {"aspectarian", "--aspects", "091"}), "");
}

// A number that equals a slot's angle names that slot, as its caption does;
// an item that names no slot is refused with the slots there are.
TEST(CliOptions, AspectSlotsByAngle) {
  struct Case {
    const char* items;
    std::vector<int> slots;  // empty: refused
  };
  const Case cases[] = {
      {"90", {7}},                 // the angle of "090"
      {"90.0,30,180", {1, 7, 14}},  // any way of writing the number
      {"45, 135", {4, 10}},
      {"7", {7}},                  // a number below 18 is the index, as before
      {"51.43", {15}},             // the custom angle
      {"51.430", {15}},
      {"91", {}},
      {"90x", {}},
      {"360", {}},
      {"nan", {}},
  };
  for (const Case& c : cases) {
    Quenfar q = StartedProgram();
    const std::string error = Apply(q, {"aspectarian", "--aspects", c.items});
    std::vector<int> slots;
    for (int k = 0; k < kAspectCount; ++k)
      if (q.chkAspects[static_cast<size_t>(k)] != 0) slots.push_back(k);
    if (c.slots.empty()) {
      EXPECT_NE(error.find("unknown aspect slot"), std::string::npos) << c.items << ": " << error;
      EXPECT_NE(error.find("the slots are 000, 030, 036, 040, 045, 060, 072, 090, 108, 120, 135, 144, 150, 165, "
                           "180, 51.43, par, c.p"),
                std::string::npos)
          << error;
    } else {
      EXPECT_EQ(error, "") << c.items;
      EXPECT_EQ(slots, c.slots) << c.items;
    }
  }
  // A custom angle set before --aspects is named by its angle too, and --orb
  // takes angles as --aspects does.
  Quenfar q = StartedProgram();
  ASSERT_EQ(Apply(q, {"aspectarian", "--custom-angle", "22.5", "--aspects", "22.5,90", "--orb", "90=5"}), "");
  EXPECT_NE(q.chkAspects[kCustomSlot], 0);
  EXPECT_EQ(q.txtAspOrb[7], "5");
  const std::string orbError = Apply(q, {"aspectarian", "--orb", "91=5"});
  EXPECT_NE(orbError.find("unknown aspect slot \"91\" in --orb 91=5; the slots are 000, 030"), std::string::npos)
      << orbError;
  // "par" and "c.p" have no angle: 0 is the conjunction, not a declination slot.
  ASSERT_EQ(Apply(q, {"aspectarian", "--aspects", "0.0"}), "");
  EXPECT_NE(q.chkAspects[0], 0);
  EXPECT_EQ(q.chkAspects[kParallelSlot], 0);
}

TEST(CliOptions, FramesAndTheNatalPasses) {
  Quenfar q = StartedProgram();
  ASSERT_EQ(q.chkP1Planets_G_or_H, 0);
  ASSERT_EQ(Apply(q, {"aspectarian", "--helio1"}), "");
  EXPECT_EQ(q.chkP1Planets_G_or_H, 1);
  EXPECT_EQ(q.chkP2Planets_G_or_H, 0);
  ASSERT_EQ(Apply(q, {"aspectarian", "--helio2", "--natal-too"}), "");
  EXPECT_EQ(q.chkP2Planets_G_or_H, 1);
  EXPECT_EQ(q.chkDoTransitTONatalToo, 1);
  EXPECT_TRUE(q.optNatal_Transit_Progressed[1]);
  EXPECT_NE(Apply(q, {"aspectarian", "--natal"}).find("add --natal-too"), std::string::npos);
  ASSERT_EQ(Apply(q, {"zodiac-degree", "--natal"}), "");
  EXPECT_TRUE(q.optNatal_Transit_Progressed[0]);
  EXPECT_FALSE(q.optNatal_Transit_Progressed[1]);
  EXPECT_NE(Apply(q, {"aspectarian", "--helio1=1"}), "");
}

// A run takes what the options set: only the named bodies and slots, the
// heliocentric P1 set, and a second, natal run.
TEST(CliOptions, ARunUsesWhatTheOptionsSet) {
  Quenfar q = StartedProgram();
  ASSERT_EQ(Apply(q, {"aspectarian", "--start", "01/01/2005", "--end", "03/31/2005", "--p1", "Mercury,Venus", "--p2",
                      "Mars", "--aspects", "000,090,180", "--helio1", "--natal-too"}),
            "");
  const Result r = RunCommand(q, *FindCommand("aspectarian"));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.runs.size(), 2u);
  EXPECT_FALSE(r.runs[0].natal);
  EXPECT_TRUE(r.runs[1].natal);
  for (const EventPass& pass : r.runs) {
    ASSERT_FALSE(pass.events.empty());
    for (const Event& e : pass.events) {
      EXPECT_TRUE(e.p1 == 2 || e.p1 == 3) << e.p1;
      EXPECT_EQ(e.p2, 4);
      EXPECT_TRUE(e.slot == 0 || e.slot == 7 || e.slot == 14) << e.slot;
    }
  }
  // Heliocentric Mercury circles the Sun in 88 days: its longitude at an
  // event is not the geocentric one.
  const Event& first = r.runs[0].events.front();
  EXPECT_GT(std::fabs(first.lon1 - first.geoLon1), 1.0);
}
