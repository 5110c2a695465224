// Writing a file whole or not at all. The text goes to a temporary file in
// the target's own folder; only when all of it is written and on the disk
// does the temporary file take the target's name, in one step. A reader
// therefore sees the old file or the new one, never a part of either; two
// programs writing the same name each leave a whole file (the later rename
// wins); a failure leaves the old file as it was and removes the temporary
// one.
//
// Temporary files: where the file system allows, the temporary file has no
// name until the text is complete (a killed program leaves nothing); else,
// and for the moment between naming and renaming, it is a hidden file
// ".NAME.XXXXXX.quenfar-part" that its writer holds locked. Every writer
// first removes the temporary files in its folder that no running program
// holds, so that files of killed runs never pile up.
#pragma once

#include <string>
#include <string_view>

namespace quenfar {

inline constexpr std::string_view kTemporaryFileSuffix = ".quenfar-part";

class AtomicFile {
 public:
  // Opens the temporary file for path. A path that is a symbolic link is
  // written through the link (the link stays). unnamedTemporary false keeps
  // to a named temporary file (for tests of that way).
  explicit AtomicFile(std::string path, bool unnamedTemporary = true);
  // Without a successful Commit the temporary file is removed and the
  // target stays as it was.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once anything has failed; the message is then error().
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The file that is written (the target of a link).
  const std::string& path() const { return path_; }

  // Adds text to the file (buffered). Does nothing after a failure.
  void Write(std::string_view text);

  // Writes what is buffered, puts the file on the disk and gives it the
  // target's name. Returns "" or the message "Cannot write the file PATH:
  // CAUSE" with the system's own cause ("No space left on device",
  // "Read-only file system", ...). After a failure nothing is left behind.
  std::string Commit();

 private:
  void Fail(const std::string& cause);
  void FailErrno(int err);
  void FlushBuffer();
  bool NameTemporary();
  void Discard();

  std::string requested_;  // the path as given, for messages
  std::string path_;       // the file written
  std::string folder_;
  std::string base_;       // name of the file in its folder
  std::string tempName_;   // name of the temporary file in the folder ("" while it has none)
  std::string buffer_;
  std::string error_;
  int dirFd_ = -1;
  int fd_ = -1;
  bool committed_ = false;
};

// Writes a whole text through an AtomicFile; returns "" or the message.
std::string WriteFileAtomically(const std::string& path, std::string_view content);

// Removes the temporary files in a folder that no running writer holds,
// and the "NAME.tmpPID" files an earlier version of the program left beside
// NAME when the process PID no longer runs (name: "" for none). Returns the
// number removed.
int RemoveStaleTemporaryFiles(const std::string& folder, const std::string& name = std::string());

}  // namespace quenfar
