#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/file_facts.h"

namespace vantorel::cli {

PathFacts LookAt(const std::string& path) {
  PathFacts facts;
  struct stat link;
  if (lstat(path.c_str(), &link) == 0) facts.isLink = S_ISLNK(link.st_mode);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    const int error = errno;
    facts.kind = error == ENOENT || error == ENOTDIR ? PathKind::Missing : PathKind::Unreachable;
    facts.permissionDenied = error == EACCES || error == EPERM;
    facts.errorText = std::strerror(error);
    return facts;
  }
  facts.kind = S_ISREG(st.st_mode) ? PathKind::File : S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Special;
  facts.size = static_cast<std::uint64_t>(st.st_size);
  facts.device = static_cast<std::uint64_t>(st.st_dev);
  facts.fileId = static_cast<std::uint64_t>(st.st_ino);
  return facts;
}

FileProblem ExplainUnopenable(const std::string& path, std::string& systemText) {
  if (path.empty()) return FileProblem::NoPath;
  const PathFacts facts = LookAt(path);
  switch (facts.kind) {
    case PathKind::Missing: return FileProblem::NotFound;
    case PathKind::Folder: return FileProblem::IsFolder;
    case PathKind::Special: return FileProblem::NotRegular;
    case PathKind::Unreachable:
      systemText = facts.errorText;
      return facts.permissionDenied ? FileProblem::PermissionDenied : FileProblem::ReadError;
    case PathKind::File: break;
  }
  if (facts.size >= (std::uint64_t{1} << 32)) return FileProblem::TooLarge;
  if (facts.size == 0) return FileProblem::Empty;
  if (facts.size < 4) return FileProblem::TooShort;
  // Non-blocking, though it is a regular file now: it may have been replaced by a pipe.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    systemText = std::strerror(error);
    return error == EACCES || error == EPERM ? FileProblem::PermissionDenied : FileProblem::ReadError;
  }
  close(fd);
  systemText = "the file could not be mapped";
  return FileProblem::ReadError;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& errorText,
                bool& permissionDenied) {
  names.clear();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    const int error = errno;
    errorText = std::strerror(error);
    permissionDenied = error == EACCES || error == EPERM;
    return false;
  }
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) names.emplace_back(name);
  }
  const int error = errno;
  closedir(dir);
  if (error != 0) {
    errorText = std::strerror(error);
    permissionDenied = error == EACCES || error == EPERM;
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

std::vector<std::string> ExpandOperand(const std::string& operand) { return {operand}; }

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace vantorel::cli
