// Outputs the user names by a path (quenfar-cli's --json, --ics, --plot).
// A regular file, or a name that is not there yet, is written whole or not
// at all through an AtomicFile. A stream is written in place, in order, and
// never renamed over: "-" (standard output), a name that stands for one of
// the program's open descriptors ("/dev/stdout", "/dev/stderr",
// "/dev/fd/N", "/proc/self/fd/N", or any name of the very file standard
// output or standard error goes to, such as the log a shell appends to), a
// terminal, a pipe or another device.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quenfar {

enum class OutputKind : unsigned char {
  kFile,        // replaced whole through a temporary file
  kDescriptor,  // one of the program's open descriptors, written where it stands
  kDevice,      // a terminal, a pipe, a socket or a device: opened and written in place
};

struct OutputTarget {
  OutputKind kind = OutputKind::kFile;
  int descriptor = -1;  // kDescriptor: which one
  std::string problem;  // "" or why the name cannot be written (a closed descriptor)
};

// Keeps the numbers of standard input, output and error that the program
// was started without from being taken by the files it opens (each is held
// by /dev/null, read only, so a write there fails as on a closed one), and
// remembers them: a name of one of them is then said to be closed. Called
// first thing in main.
void HoldClosedStandardDescriptors();

// How a named output is written (the name is looked at now).
OutputTarget TargetOfOutput(const std::string& path);

// Writes the whole text to an open descriptor; "" or the system's cause
// ("Broken pipe", "No space left on device", ...). A regular file behind
// the descriptor is synced, where a full disk may only show.
std::string WriteToDescriptor(int fd, std::string_view text);
// The same without the sync (a piece of a longer text).
std::string WriteToDescriptorUnsynced(int fd, std::string_view text);
// Syncs a regular file behind the descriptor; "" or the system's cause.
std::string SyncDescriptor(int fd);

// Writes the text to the output the path names, as TargetOfOutput says;
// "" or "Cannot write the file PATH: CAUSE".
std::string WriteNamedOutput(const std::string& path, std::string_view text);

// The same for a text made a piece at a time: `produce` hands each piece,
// in order, to the writer it is given. A file takes its name only once the
// last piece is written (a failure leaves it as it was); a stream is written
// as the pieces come. Once a write has failed the further pieces are
// dropped.
using PieceWriter = std::function<void(std::string_view piece)>;
std::string WriteNamedOutputInPieces(const std::string& path, const std::function<void(const PieceWriter&)>& produce);

// Whether two output names would replace one and the same file: both are
// files (not streams) and name the same file on the disk, or, where it is
// not there yet, the same name in the same folder. Two streams are written
// one after the other and never clash.
bool SameOutputFile(const std::string& a, const std::string& b);

}  // namespace quenfar
