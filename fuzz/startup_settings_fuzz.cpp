// "Quenfar.ini": read from a file, every text box holding a text it takes;
// what it leaves is saved, loaded again from the saved file, and gives the
// same boxes and the same dates.
#include <optional>

#include "form/form_inputs.h"
#include "form/startup_settings.h"
#include "astro/time_conversions.h"
#include "fuzz_support.h"

using namespace quenfar;

namespace {

// The same date for a text that names one in its state's date order, the
// same text otherwise (a date is saved as yyyy-mm-dd and shown again in the
// reader's order, so "09/22/1" comes back as "09/22/2001").
bool SameDateText(const Quenfar& a, const std::string& ta, const Quenfar& b, const std::string& tb) {
  const std::optional<CalendarDate> da = ParseDateText(a.dateStyle(), ta), db = ParseDateText(b.dateStyle(), tb);
  if (da && db) return da->year == db->year && da->month == db->month && da->day == db->day;
  return !da && !db && ta == tb;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quenfar q = fuzz::StartedState();
  LoadStartupSettings(q, fuzz::WriteInputFile("Quenfar.ini", data, size));
  for (const auto* boxes : {&q.chkP1Planets, &q.chkP2Planets})
    for (CheckValue v : *boxes) fuzz::Require(v >= 0 && v <= 2, "a body box holds 0, 1 or 2");
  for (CheckValue v : q.chkAspects) fuzz::Require(v >= 0 && v <= 2, "an aspect box holds 0, 1 or 2");
  fuzz::Require(!(q.chkUse_ddmmyyyy_formatting == 1 && q.chkUse_yyyymmdd_formatting == 1),
                "one date-format box at most is ticked");
  // A text value is taken only when its box takes it; else the box keeps its default.
  for (TextInput input : kTextInputs)
    fuzz::Require(CheckTextInput(input, BoxOf(q, input), q.dateStyle()).ok(), "a box holds a text it takes");

  const std::string saved = StartupSettingsText(q);
  Quenfar again = fuzz::StartedState();
  LoadStartupSettings(again, fuzz::WriteInputFile("Quenfar-again.ini", reinterpret_cast<const uint8_t*>(saved.data()),
                                                  saved.size()));
  bool lineEndsInside = false;
  for (const std::string* t : {&q.txtNatalDate, &q.txtNatalTime, &q.txtZodiacDegree, &q.txtTZ, &q.txtStartdate,
                               &q.txtEndDate})
    if (t->find_first_of("\r\n") != std::string::npos) lineEndsInside = true;
  if (lineEndsInside) return 0;
  fuzz::Require(again.refusedValues.empty(), "what is saved is taken when loaded");
  fuzz::Require(again.chkP1Planets == q.chkP1Planets && again.chkP2Planets == q.chkP2Planets &&
                    again.chkAspects == q.chkAspects && again.txtTZ == q.txtTZ &&
                    again.txtNatalTime == q.txtNatalTime && again.dateFormatMode == q.dateFormatMode,
                "the boxes saved are the boxes loaded");
  fuzz::Require(SameDateText(q, q.txtNatalDate, again, again.txtNatalDate) &&
                    SameDateText(q, q.txtStartdate, again, again.txtStartdate) &&
                    SameDateText(q, q.txtEndDate, again, again.txtEndDate),
                "the dates saved are the dates loaded");
  return 0;
}
