// The entry point the front ends call for a command: the form in, the
// result out, and the result shown in the form's record.
#pragma once

#include "base/quenfar_state.h"
#include "commands/command_result.h"
#include "commands/commands.h"

namespace quenfar {

// The entry point of the front ends: reads the command's request from the
// form (a refusal changes nothing), runs it on q.run, and shows the result
// in the form's record: its runs, its listing in its results box, its
// caption, the range and natal moment it read, the notes and the files.
Result RunCommand(Quenfar& q, const CommandInfo& command);

// Shows a result in the form's record (RunCommand does this after the run):
// the notes and the files of a command that ran, and what it found when it
// ran to its end. A refused or cancelled command changes nothing.
void ShowResult(Quenfar& q, const Result& out);

}  // namespace quenfar
