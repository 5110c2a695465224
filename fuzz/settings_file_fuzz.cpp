// Settings files (.opt): read from a file; a settings file written from
// what was read gives the same set-up when read again.
#include "form/settings_files.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quenfar q = fuzz::StartedState();
  const std::string problem = LoadSettingsFile(q, fuzz::WriteInputFile("settings.opt", data, size));
  if (!problem.empty()) {
    const Quenfar& before = fuzz::StartedState();
    fuzz::Require(q.txtStartdate == before.txtStartdate && q.chkP1Planets == before.chkP1Planets,
                  "a refused file changes nothing");
    return 0;
  }
  fuzz::Require(q.chk_1_tr_to_other_tr_planets >= 0 && q.chk_1_tr_to_other_tr_planets <= 2, "a box holds 0, 1 or 2");
  bool lineEndsInside = false;
  for (const std::string* t :
       {&q.txtStartdate, &q.txtEndDate, &q.txtZodiacDegree, &q.txtNatalDate, &q.txtNatalTime, &q.txtTZ})
    if (t->find_first_of("\r\n") != std::string::npos) lineEndsInside = true;
  Quenfar again = fuzz::StartedState();
  ApplySettingsFileText(again, SettingsFileText(q));
  fuzz::Require(lineEndsInside || (again.chkAspects == q.chkAspects && again.chkP1Planets == q.chkP1Planets &&
                                   again.chkP2Planets == q.chkP2Planets && again.txtTZ == q.txtTZ &&
                                   again.optNatal_Transit_Progressed == q.optNatal_Transit_Progressed),
                "what is written is read back");
  return 0;
}
