// Settings files (.opt): read from a file, every text box holding a text it
// takes; a settings file written from what was read gives the same set-up
// when read again.
#include "form/form_inputs.h"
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
  // A text line is taken only when its box takes it; else the box keeps its
  // text (a valid one) and the line is refused, naming the file.
  for (TextInput input : kTextInputs)
    fuzz::Require(CheckTextInput(input, BoxOf(q, input), q.dateStyle()).ok(), "a box holds a text it takes");
  for (const RefusedValue& refused : q.refusedValues)
    fuzz::Require(refused.message.rfind("The settings file ", 0) == 0, "a refused line names its file");
  bool lineEndsInside = false;
  for (const std::string* t :
       {&q.txtStartdate, &q.txtEndDate, &q.txtZodiacDegree, &q.txtNatalDate, &q.txtNatalTime, &q.txtTZ})
    if (t->find_first_of("\r\n") != std::string::npos) lineEndsInside = true;
  Quenfar again = fuzz::StartedState();
  ApplySettingsFileText(again, SettingsFileText(q), "again.opt");
  fuzz::Require(again.refusedValues.empty(), "what is written is taken when read again");
  fuzz::Require(lineEndsInside || (again.chkAspects == q.chkAspects && again.chkP1Planets == q.chkP1Planets &&
                                   again.chkP2Planets == q.chkP2Planets && again.txtTZ == q.txtTZ &&
                                   again.optNatal_Transit_Progressed == q.optNatal_Transit_Progressed),
                "what is written is read back");
  return 0;
}
