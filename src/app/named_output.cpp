/*
 * Decides how a path the user names is written, then writes it. TargetOfOutput sorts the name into
 * one of three kinds: a file to replace atomically, one of the program's open descriptors, or
 * another non-regular file to open and write in place. Both writers go through
 * WriteToDescriptorUnsynced and then one SyncDescriptor for the streams.
 * HoldClosedStandardDescriptors must run before any name is looked at, because it fills the
 * closed-at-start flags that TargetOfOutput reads.
 */
#include "app/named_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/atomic_file.h"

namespace quenfar {
namespace {

// The descriptor a name stands for: "/dev/stdout", "/dev/stderr",
// "/dev/stdin", "/dev/fd/N", "/proc/self/fd/N" and "/proc/PID/fd/N" with
// this program's PID.
std::optional<int> DescriptorNamed(std::string_view path) {
  if (path == "-" || path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  if (path == "/dev/stdin") return 0;
  std::string_view number;
  // The own-PID prefix lets "/proc/1234/fd/5" read as descriptor 5 when this process is 1234; a
  // name under another PID matches no prefix and is left to stat.
  const std::string ownProc = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                  std::string_view(ownProc)})
    if (path.substr(0, prefix.size()) == prefix) number = path.substr(prefix.size());
  // At most nine digits keeps the sum at 999999999 or below, so the loop that follows cannot
  // overflow an int.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int fd = 0;
  for (char c : number) fd = fd * 10 + (c - '0');
  return fd;
}

std::string DescriptorCaption(int fd) {
  if (fd == 1) return "standard output";
  if (fd == 2) return "standard error";
  if (fd == 0) return "standard input";
  return "descriptor " + std::to_string(fd) + " of the program";
}

// Indexed by descriptor 0..2, set by HoldClosedStandardDescriptors and read by TargetOfOutput, so
// a descriptor held by /dev/null is still reported as closed.
bool g_closedAtStart[3] = {false, false, false};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

void HoldClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // open returns the lowest free number, so the first closed standard descriptor is usually
    // taken directly; otherwise dup3 moves the held one into place.
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (held < 0) continue;
    if (held != fd) {
      ::dup3(held, fd, O_CLOEXEC);
      ::close(held);
    }
    g_closedAtStart[fd] = true;
  }
}

OutputTarget TargetOfOutput(const std::string& path) {
  OutputTarget target;
  if (const std::optional<int> fd = DescriptorNamed(path)) {
    target.kind = OutputKind::kDescriptor;
    target.descriptor = *fd;
    const int flags = ::fcntl(*fd, F_GETFL);
    // A descriptor held by /dev/null since start is open, so only the closed-at-start flag tells
    // it apart from a real one.
    if (flags < 0 || (*fd <= 2 && g_closedAtStart[*fd])) target.problem = "it names " + DescriptorCaption(*fd) + ", which is closed";
    else if ((flags & O_ACCMODE) == O_RDONLY)
      target.problem = "it names " + DescriptorCaption(*fd) + ", which is open only for reading";
    return target;
  }
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return target;  // not there yet: a new file
  // A name that is the very file standard output or standard error already writes to is written
  // through that descriptor, in order with the program's own output, instead of being replaced.
  for (int fd : {1, 2}) {
    struct stat open {};
    if (::fstat(fd, &open) == 0 && SameFile(named, open)) {
      target.kind = OutputKind::kDescriptor;
      target.descriptor = fd;
      return target;
    }
  }
  if (!S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) target.kind = OutputKind::kDevice;
  return target;
}

std::string WriteToDescriptor(int fd, std::string_view text) {
  const std::string error = WriteToDescriptorUnsynced(fd, text);
  return error.empty() ? SyncDescriptor(fd) : error;
}

std::string WriteToDescriptorUnsynced(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor another program set to not block: wait until it takes more.
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    // A write that takes zero bytes becomes EIO, so the loop cannot spin forever.
    if (n <= 0) return std::strerror(n < 0 ? errno : EIO);
    text.remove_prefix(static_cast<size_t>(n));
  }
  return std::string();
}

std::string SyncDescriptor(int fd) {
  // A file on a disk may report a failure only when it is synced.
  struct stat st {};
  // EINVAL from fsync, a file that cannot be synced, is not counted as a failure.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0 && errno != EINVAL) return std::strerror(errno);
  return std::string();
}

std::string WriteNamedOutput(const std::string& path, std::string_view text) {
  const OutputTarget target = TargetOfOutput(path);
  const std::string failed = "Cannot write the file " + path + ": ";
  switch (target.kind) {
    case OutputKind::kFile:
      return WriteFileAtomically(path, text);
    case OutputKind::kDescriptor: {
      if (!target.problem.empty()) return failed + target.problem;
      const std::string error = WriteToDescriptor(target.descriptor, text);
      return error.empty() ? error : failed + error;
    }
    case OutputKind::kDevice: {
      // Not blocking while it opens: a pipe that no program reads would hold
      // the run for good.
      const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
      // ENXIO is what a non-blocking open of a FIFO with no reader returns.
      if (fd < 0) return failed + (errno == ENXIO ? std::string("no program reads from it") : std::strerror(errno));
      const int flags = ::fcntl(fd, F_GETFL);
      // Blocking is restored once the open succeeds, so writes wait for a slow reader instead of
      // failing with EAGAIN.
      if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      std::string error = WriteToDescriptor(fd, text);
      if (::close(fd) != 0 && error.empty() && errno != EINTR) error = std::strerror(errno);
      return error.empty() ? error : failed + error;
    }
  }
  return failed + "unknown kind of output";
}

std::string WriteNamedOutputInPieces(const std::string& path, const std::function<void(const PieceWriter&)>& produce) {
  const OutputTarget target = TargetOfOutput(path);
  const std::string failed = "Cannot write the file " + path + ": ";
  if (target.kind == OutputKind::kFile) {
    AtomicFile file(path);
    // The writer handed to produce reports nothing; Commit alone gives the result for the whole
    // file.
    produce([&file](std::string_view piece) { file.Write(piece); });
    return file.Commit();
  }
  if (target.kind == OutputKind::kDescriptor && !target.problem.empty()) return failed + target.problem;
  int fd = target.descriptor;
  if (target.kind == OutputKind::kDevice) {
    fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failed + (errno == ENXIO ? std::string("no program reads from it") : std::strerror(errno));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  std::string error;
  produce([&](std::string_view piece) {
    // After the first failure the remaining pieces are still produced but not written, and the
    // first error is the one reported.
    if (error.empty()) error = WriteToDescriptorUnsynced(fd, piece);
  });
  if (error.empty()) error = SyncDescriptor(fd);
  if (target.kind == OutputKind::kDevice && ::close(fd) != 0 && error.empty() && errno != EINTR)
    error = std::strerror(errno);
  return error.empty() ? error : failed + error;
}

bool SameOutputFile(const std::string& a, const std::string& b) {
  // Streams never clash, so any name that is not a kFile gives false before the disk is looked at.
  if (TargetOfOutput(a).kind != OutputKind::kFile || TargetOfOutput(b).kind != OutputKind::kFile) return false;
  struct stat sa {}, sb {};
  const bool aThere = ::stat(a.c_str(), &sa) == 0, bThere = ::stat(b.c_str(), &sb) == 0;
  if (aThere && bThere) return SameFile(sa, sb);
  if (aThere != bThere) return false;
  std::error_code ea, eb;
  // Neither name exists yet: both are resolved against the working folder through their existing
  // parent folders, so "out.json" and "./sub/../out.json" compare equal; if either resolution
  // fails, the lexical forms are compared instead.
  const std::filesystem::path ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
  const std::filesystem::path cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
  if (ea || eb) return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
  return ca == cb;
}

}  // namespace quenfar
