#include "app/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace quenfar {
namespace {

constexpr size_t kBufferBytes = 1 << 16;
// A named temporary file is created and locked by two calls; one that is
// still empty and this young may be between them, and is left alone.
constexpr time_t kCreationGraceSeconds = 5;
// Room for the random part and the suffix within a file name's 255 bytes.
constexpr size_t kNameKeptInTemporary = 160;

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Six characters from the system's random source (the clock and the
// process number when it has none).
std::string RandomTag() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(::getpid()) << 20) ^
                        static_cast<unsigned long>(now.tv_sec);
    for (unsigned char& b : bytes) {
      mix = mix * 6364136223846793005UL + 1442695040888963407UL;
      b = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string tag;
  for (unsigned char b : bytes) tag += kChars[b % (sizeof kChars - 1)];
  return tag;
}

bool WriteAll(int fd, const char* data, size_t size, int& err) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// "NAME.tmp<digits>" beside NAME, left by an earlier version of the writer;
// gives the process number.
bool LegacyTemporaryOf(const std::string& entry, const std::string& name, long& pid) {
  if (name.empty() || entry.size() <= name.size() + 4) return false;
  if (entry.compare(0, name.size(), name) != 0 || entry.compare(name.size(), 4, ".tmp") != 0) return false;
  const std::string digits = entry.substr(name.size() + 4);
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  pid = std::strtol(digits.c_str(), nullptr, 10);
  return pid > 0;
}

// A temporary file no running writer holds: it can be locked at once (the
// lock of a writer ends with its process). The file stays open and locked
// in fd until it is removed.
bool Abandoned(int dirFd, const char* name, int& fd) {
  fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (st.st_size == 0 && now.tv_sec - st.st_ctim.tv_sec < kCreationGraceSeconds) {
    ::close(fd);
    return false;
  }
  return true;
}

int RemoveStaleIn(int dirFd, const std::string& name) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return 0;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return 0;
  }
  std::vector<std::string> ours, legacy;
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    long pid = 0;
    if (entry.size() > 1 && entry[0] == '.' && EndsWith(entry, kTemporaryFileSuffix)) ours.push_back(entry);
    else if (LegacyTemporaryOf(entry, name, pid) && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      legacy.push_back(entry);
  }
  ::closedir(dir);
  int removed = 0;
  for (const auto& entry : ours) {
    int fd = -1;
    if (!Abandoned(dirFd, entry.c_str(), fd)) continue;
    if (::unlinkat(dirFd, entry.c_str(), 0) == 0) ++removed;
    ::close(fd);
  }
  for (const auto& entry : legacy) {
    struct stat st {};
    if (::fstatat(dirFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        ::unlinkat(dirFd, entry.c_str(), 0) == 0)
      ++removed;
  }
  return removed;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names: through a symbolic link to its target, so that
// the link survives the rename.
std::string FileBehind(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;  // a link to nothing: replaced by the file
  std::string resolved = real;
  std::free(real);
  return resolved;
}

bool ProcFdAvailable() {
  static const bool available = ::access("/proc/self/fd", X_OK) == 0;
  return available;
}

}  // namespace

AtomicFile::AtomicFile(std::string path, bool unnamedTemporary) : requested_(std::move(path)) {
  buffer_.reserve(kBufferBytes);
  path_ = FileBehind(requested_);
  folder_ = FolderOf(path_);
  base_ = BaseOf(path_);
  if (base_.empty() || base_ == "." || base_ == "..") {
    Fail("not a file name");
    return;
  }
  struct stat target {};
  if (::stat(path_.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
    Fail(S_ISDIR(target.st_mode) ? "it is a folder" : "it is not a regular file");
    return;
  }
  dirFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) {
    const int err = errno;
    if (err == ENOENT) Fail("the folder " + folder_ + " does not exist");
    else FailErrno(err);
    return;
  }
  RemoveStaleIn(dirFd_, base_);
  if (unnamedTemporary && ProcFdAvailable()) {
    fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
      FailErrno(errno);
      return;
    }
  }
  if (fd_ < 0) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      const std::string name = "." + base_.substr(0, kNameKeptInTemporary) + "." + RandomTag() +
                               std::string(kTemporaryFileSuffix);
      fd_ = ::openat(dirFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      if (fd_ >= 0) tempName_ = name;
      else if (errno != EEXIST) break;
    }
    if (fd_ < 0) {
      FailErrno(errno);
      return;
    }
  }
  // Held until the file has its final name: the mark of a live writer.
  ::flock(fd_, LOCK_EX);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Fail(const std::string& cause) {
  if (error_.empty()) error_ = "Cannot write the file " + requested_ + ": " + cause;
}

void AtomicFile::FailErrno(int err) { Fail(std::strerror(err ? err : EIO)); }

void AtomicFile::Write(std::string_view text) {
  if (!ok()) return;
  buffer_.append(text);
  if (buffer_.size() >= kBufferBytes) FlushBuffer();
}

void AtomicFile::FlushBuffer() {
  if (!ok() || buffer_.empty()) return;
  int err = 0;
  if (!WriteAll(fd_, buffer_.data(), buffer_.size(), err)) FailErrno(err);
  buffer_.clear();
}

bool AtomicFile::NameTemporary() {
  if (!tempName_.empty()) return true;
  const std::string source = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        "." + base_.substr(0, kNameKeptInTemporary) + "." + RandomTag() + std::string(kTemporaryFileSuffix);
    if (::linkat(AT_FDCWD, source.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      tempName_ = name;
      return true;
    }
    if (errno != EEXIST) break;
  }
  FailErrno(errno);
  return false;
}

std::string AtomicFile::Commit() {
  if (committed_) return std::string();
  FlushBuffer();
  if (ok() && ::fsync(fd_) != 0 && errno != EINVAL) FailErrno(errno);
  if (ok()) {
    // A replaced file keeps its permissions (and its owner, for root).
    struct stat target {};
    if (::stat(path_.c_str(), &target) == 0) {
      ::fchmod(fd_, target.st_mode & 07777);
      if (::geteuid() == 0 && ::fchown(fd_, target.st_uid, target.st_gid) != 0) {
        // The file then belongs to root; it is still written.
      }
    }
  }
  if (ok() && NameTemporary()) {
    if (::renameat(dirFd_, tempName_.c_str(), dirFd_, base_.c_str()) != 0) {
      FailErrno(errno);
    } else {
      committed_ = true;
      ::fsync(dirFd_);  // the new name on the disk too; a folder that cannot be synced is no failure
    }
  }
  Discard();
  return error_;
}

void AtomicFile::Discard() {
  if (!committed_ && !tempName_.empty() && dirFd_ >= 0) ::unlinkat(dirFd_, tempName_.c_str(), 0);
  tempName_.clear();
  if (fd_ >= 0) ::close(fd_);
  if (dirFd_ >= 0) ::close(dirFd_);
  fd_ = dirFd_ = -1;
  buffer_.clear();
  if (!committed_ && error_.empty()) error_ = "Cannot write the file " + requested_ + ": not finished";
}

std::string WriteFileAtomically(const std::string& path, std::string_view content) {
  AtomicFile file(path);
  file.Write(content);
  return file.Commit();
}

int RemoveStaleTemporaryFiles(const std::string& folder, const std::string& name) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  const int removed = RemoveStaleIn(dirFd, name);
  ::close(dirFd);
  return removed;
}

}  // namespace quenfar
