/*
 * Turns the form into a checked request and runs the command on it, or returns a failed Result
 * that carries the refusal.
 */
#include "form/run_command.h"

#include "form/form_request.h"

namespace quenfar {

Result RunCommand(const Quenfar& form, const CommandInfo& command, DataFiles files, ListingText listing) {
  RequestReading reading = ReadRequest(form, command);
  if (!reading.request) {
    Result refused;
    refused.ok = false;
    refused.error = reading.refusal;
    return refused;
  }
  // These two flags come from the caller, not from the form.
  reading.request->writeDataFiles = files == DataFiles::kWrite;
  reading.request->listingText = listing == ListingText::kMade;
  return Run(command, *reading.request, form.run);
}

}  // namespace quenfar
