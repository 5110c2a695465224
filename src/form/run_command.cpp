#include "form/run_command.h"

#include "form/form_request.h"

namespace quenfar {

void ShowResult(Quenfar& q, const Result& out) {
  if (!out.ran || out.cancelled) return;
  q.unavailableBodies = out.unavailableBodies;
  q.unwrittenFiles.clear();
  q.writtenFiles.clear();
  for (const FileStatus& f : out.files) (f.ok() ? q.writtenFiles : q.unwrittenFiles).push_back(f.path);
  if (!out.ok) return;
  if (out.searched) {
    q.passes = out.runs;
    q.calcMode = out.calcMode;
    q.pairMode = static_cast<int16_t>(out.resultsBox == 0 ? 0 : 1);
    q.txtResults[out.resultsBox == 0 ? 0 : 1] = out.text;
    q.startDateText = out.startDateText;
    q.endDateText = out.endDateText;
    q.startJd = out.startJd;
    q.endJd = out.endJd;
  }
  if (!out.caption.empty()) q.caption = out.caption;
  if (out.focusResults >= 0) q.focusResults = out.focusResults;
  if (out.natalRead) {
    q.natalDateText = out.natalDateText;
    q.natalHours = out.natalHours;
    q.natalJd = out.natalJd;
  }
  if (out.natalLongitudesKept) {
    q.natalLongitudes = out.natalLongitudes;
    q.natalSpeeds = out.natalSpeeds;
  }
  if (out.natalDeclinationsKept) q.natalDeclinations = out.natalDeclinations;
}

Result RunCommand(Quenfar& q, const CommandInfo& command) {
  RequestReading reading = ReadRequest(q, command);
  if (!reading.request) {
    Result refused;
    refused.ok = false;
    refused.error = reading.refusal;
    return refused;
  }
  Result out = Run(command, *reading.request, q.run);
  ShowResult(q, out);
  return out;
}

}  // namespace quenfar
