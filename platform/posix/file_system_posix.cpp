#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/fault_injection.h"
#include "platform/file_system.h"

namespace vantorel {

bool MoveFileReplacing(const char* from, const char* to) {
  if (CheckFault(FaultPoint::Rename)) return false;
  return std::rename(from, to) == 0;
}

bool RenameFileNoReplace(const char* from, const char* to) {
  // link + unlink refuses an existing target, which rename would silently replace.
  if (link(from, to) != 0) return false;
  unlink(from);
  return true;
}

bool RemoveFile(const char* path) { return unlink(path) == 0; }

bool FileExists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

std::FILE* OpenFileForReading(const char* path) { return std::fopen(path, "rb"); }

std::string ModulePath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

bool ReadsRegularFile(std::FILE* stream) {
  struct stat facts {};
  return stream != nullptr && fstat(fileno(stream), &facts) == 0 && S_ISREG(facts.st_mode);
}

}  // namespace vantorel
