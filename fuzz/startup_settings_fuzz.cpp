// "Quenfar.ini": read from a file; what it leaves is written again and read
// back to the same boxes.
#include "app/startup_settings.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quenfar q = fuzz::StartedState();
  LoadStartupSettings(q, fuzz::WriteInputFile("Quenfar.ini", data, size));
  for (const auto* boxes : {&q.chkP1Planets, &q.chkP2Planets})
    for (CheckValue v : *boxes) fuzz::Require(v >= 0 && v <= 2, "a body box holds 0, 1 or 2");
  for (CheckValue v : q.chkAspects) fuzz::Require(v >= 0 && v <= 2, "an aspect box holds 0, 1 or 2");
  fuzz::Require(!(q.chkUse_ddmmyyyy_formatting == 1 && q.chkUse_yyyymmdd_formatting == 1),
                "one date-format box at most is ticked");
  Quenfar again = fuzz::StartedState();
  ApplyStartupSettingsText(again, StartupSettingsText(q));
  bool lineEndsInside = false;
  for (const std::string* t : {&q.txtNatalDate, &q.txtNatalTime, &q.txtZodiacDegree, &q.txtTZ, &q.txtStartdate,
                               &q.txtEndDate})
    if (t->find_first_of("\r\n") != std::string::npos) lineEndsInside = true;
  fuzz::Require(lineEndsInside || (again.chkP1Planets == q.chkP1Planets && again.chkAspects == q.chkAspects &&
                                   again.txtNatalDate == q.txtNatalDate && again.txtTZ == q.txtTZ),
                "what is written is read back");
  return 0;
}
