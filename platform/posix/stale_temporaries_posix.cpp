// Removing the temporary files that writers killed in the middle of a save left beside
// a database. A file is removed only when all of these hold, so nothing else is touched:
// - its name is the target's followed by ".PID.N.HEX.tmp", as a save names it;
// - it is a regular file with one name (no link, folder or second name of another
//   file), owned by this user;
// - its writer is gone: no process has the PID its name holds (a writer between making
//   its file and locking it, or one that never locks, is alive while it writes; a PID
//   some other process has taken keeps the file, the safe side), and no process holds
//   the flock every writer takes on its temporary file right after making it (a writer
//   whose PID this system cannot see, in another PID namespace sharing the folder);
// - it is still the same file when it is unlinked.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/file_replace.h"

namespace vantorel {
namespace {

bool AllOf(std::string_view text, bool (*accept)(char)) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!accept(c)) return false;
  }
  return true;
}

bool Decimal(char c) { return c >= '0' && c <= '9'; }
bool Hexadecimal(char c) { return Decimal(c) || (c >= 'a' && c <= 'f'); }

// The writer's PID when `name` is `base` followed by ".PID.N.HEX.tmp", else 0.
pid_t WriterOf(std::string_view name, std::string_view base) {
  if (!name.starts_with(base) || !name.ends_with(".tmp")) return 0;
  std::string_view rest = name.substr(base.size(), name.size() - base.size() - 4);
  if (!rest.starts_with('.')) return 0;
  rest.remove_prefix(1);
  const std::size_t first = rest.find('.');
  if (first == std::string_view::npos) return 0;
  const std::size_t second = rest.find('.', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string_view pid = rest.substr(0, first);
  const std::string_view counter = rest.substr(first + 1, second - first - 1);
  const std::string_view random = rest.substr(second + 1);
  if (pid.size() > 9 || !AllOf(pid, Decimal) || !AllOf(counter, Decimal) || !AllOf(random, Hexadecimal)) return 0;
  return static_cast<pid_t>(std::strtol(std::string(pid).c_str(), nullptr, 10));
}

bool ProcessExists(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// Removes `name` in the open folder when it is a leftover of a writer that is gone.
bool RemoveIfStale(int folder, const char* name, pid_t writer) {
  if (writer <= 0 || writer == getpid() || ProcessExists(writer)) return false;
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool removed = false;
  struct stat opened;
  struct stat named;
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
      opened.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino) {
    removed = unlinkat(folder, name, 0) == 0;
  }
  close(fd);
  return removed;
}

}  // namespace

int RemoveStaleTemporaries(const char* path) {
  const std::string target = ResolveLinks(path);
  const std::size_t slash = target.find_last_of('/');
  const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return 0;
  const int listing = dup(folder);
  DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
  if (entries == nullptr) {
    if (listing >= 0) close(listing);
    close(folder);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = readdir(entries)) {
    const pid_t writer = WriterOf(entry->d_name, base);
    if (writer != 0 && RemoveIfStale(folder, entry->d_name, writer)) ++removed;
  }
  closedir(entries);
  close(folder);
  return removed;
}

}  // namespace vantorel
