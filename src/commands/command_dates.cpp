#include "commands/command_dates.h"

#include "astro/time_conversions.h"

namespace quenfar {

std::string CheckCommandDates(const Quenfar& q, bool withNatal) {
  auto check = [&](const char* what, const std::string& text) -> std::string {
    if (ParseDateText(q, text)) return std::string();
    return std::string("Cannot read the ") + what + " \"" + text + "\": type it as " + DateOrderName(q) +
           ". Nothing was computed or written.";
  };
  std::string msg = check("start date", q.txtStartdate);
  if (msg.empty()) msg = check("end date", q.txtEndDate);
  if (msg.empty() && withNatal) msg = check("natal date", q.txtNatalDate);
  return msg;
}

}  // namespace quenfar
