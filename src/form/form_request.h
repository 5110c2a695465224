// The edge between the form and the commands: the one place where the boxes
// of the form (the window's, or the one quenfar-cli fills from its options)
// are read and checked for a command, into a Request.
#pragma once

#include <optional>
#include <string>

#include "form/quenfar_state.h"
#include "commands/commands.h"
#include "commands/request.h"

namespace quenfar {

// The form as a request, read once and unchecked: a date that does not read
// gives day 0 and its "reads" flag false (commands/request_checks.h checks it).
Request RequestOf(const Quenfar& form);

// The form as the request of a command, checked as the command needs it: its
// dates, the time zone, the angles, something ticked to search for and a
// range the ephemeris files cover (a search), or the natal date and time (a
// natal report). Otherwise the message that refuses the command; nothing is
// then computed or written.
struct RequestReading {
  std::optional<Request> request;
  std::string refusal;
};
RequestReading ReadRequest(const Quenfar& form, const CommandInfo& command);

}  // namespace quenfar
