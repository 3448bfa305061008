#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/fault_injection.h"
#include "platform/file_replace.h"
#include "platform/write_in_chunks.h"

namespace vantorel {
namespace {

std::atomic<unsigned> temporaryCounter{0};

// Creates a temporary file beside `target` with a name no other writer uses, refusing
// anything already there (a planted file or link included). -1 when none can be made.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name) {
  if (CheckFault(FaultPoint::Create)) return -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.%lx.tmp", static_cast<long>(getpid()),
                  temporaryCounter.fetch_add(1), static_cast<unsigned long>(random()));
    name = target + suffix;
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      // Held while the file is written (the system drops it if this process dies);
      // after the close this live process answers for the file by the PID in its name.
      while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      return fd;
    }
    if (errno != EEXIST && errno != EINTR) return -1;
  }
  return -1;
}

// Writes all of `bytes`, going on after short writes and interruptions.
ReplaceOutcome WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  return WriteInChunks(bytes, [fd](const std::uint8_t* data, std::size_t size, std::size_t& written) {
    ssize_t n = 0;
    do {
      n = write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno == ENOSPC || errno == EDQUOT ? ReplaceOutcome::DiskFull : ReplaceOutcome::CannotWrite;
    written = static_cast<std::size_t>(n);
    return ReplaceOutcome::Replaced;
  });
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string ResolveLinks(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = realpath(path, nullptr);
  if (resolved == nullptr) {
    // A link to a file not made yet: the file it names is where the data goes.
    char target[4096];
    const ssize_t n = readlink(path, target, sizeof target - 1);
    if (n <= 0) return path;
    const std::string link(target, static_cast<std::size_t>(n));
    if (link[0] == '/') return link;
    return FolderOf(path) + "/" + link;
  }
  std::string result(resolved);
  free(resolved);
  return result;
}

ReplaceOutcome ReplaceFileContents(const char* path, std::span<const std::uint8_t> bytes) {
  const std::string target = ResolveLinks(path);
  struct stat old;
  const bool hadFile = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A new file gets the usual permissions less the umask; a replaced one keeps its own.
  std::string temporary;
  const int fd = CreateTemporary(target, hadFile ? 0600 : 0666, temporary);
  if (fd < 0) return ReplaceOutcome::CannotCreate;
  ReplaceOutcome outcome = WriteAll(fd, bytes);
  if (outcome == ReplaceOutcome::Replaced && hadFile) {
    // The owner is kept where we may (as root); the permissions always.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) { /* not the owner: keeps ours */ }
    if (fchmod(fd, old.st_mode & 07777) != 0) outcome = ReplaceOutcome::CannotWrite;
  }
  if (outcome == ReplaceOutcome::Replaced && (CheckFault(FaultPoint::Flush) || fsync(fd) != 0))
    outcome = ReplaceOutcome::CannotFlush;
  if (close(fd) != 0 && outcome == ReplaceOutcome::Replaced) outcome = ReplaceOutcome::CannotWrite;
  if (outcome == ReplaceOutcome::Replaced &&
      (CheckFault(FaultPoint::Rename) || rename(temporary.c_str(), target.c_str()) != 0))
    outcome = ReplaceOutcome::CannotRename;
  if (outcome != ReplaceOutcome::Replaced) {
    unlink(temporary.c_str());
    return outcome;
  }
  // The rename is durable only once the folder's entry is on the disk too.
  const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return ReplaceOutcome::Replaced;
}

}  // namespace vantorel
