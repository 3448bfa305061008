/*
 * Answers questions about paths with POSIX calls: what a path is, whether it opens for reading,
 * what a folder holds. System failures come back as results with strerror's text, and EACCES or
 * EPERM count as denied permission. errno is copied right after a failure, since later calls may
 * change it.
 */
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
  struct stat st;
  // stat follows links, so a link to a file counts as a file and a dangling one as missing.
  if (stat(path.c_str(), &st) != 0) {
    const int error = errno;
    facts.kind = error == ENOENT || error == ENOTDIR ? PathKind::Missing : PathKind::Unreachable;
    facts.permissionDenied = error == EACCES || error == EPERM;
    facts.errorText = std::strerror(error);
    return facts;
  }
  facts.kind = S_ISREG(st.st_mode) ? PathKind::File : S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Special;
  // Only a folder's link matters (a walk does not follow it); not asking for the
  // others halves the calls of a walk, whose entries are nearly all files.
  struct stat link;
  if (facts.kind == PathKind::Folder && lstat(path.c_str(), &link) == 0) facts.isLink = S_ISLNK(link.st_mode);
  facts.size = static_cast<std::uint64_t>(st.st_size);
  facts.device = static_cast<std::uint64_t>(st.st_dev);
  facts.fileId = static_cast<std::uint64_t>(st.st_ino);
  return facts;
}

// Opens and closes without reading anything; systemText is written only on failure.
OpenProbe ProbeOpen(const std::string& path, std::string& systemText) {
  // Non-blocking, though it was a regular file a moment ago: it may be a pipe now.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    systemText = std::strerror(error);
    return error == EACCES || error == EPERM ? OpenProbe::Denied : OpenProbe::Failed;
  }
  close(fd);
  return OpenProbe::Opened;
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
  // readdir returns null both at the end and on failure; only errno tells them apart, so it is
  // cleared first and saved before closedir.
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
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return true;
}

// Wildcards are the shell's work here, so a pattern that arrives is taken literally.
std::vector<std::string> ExpandOperand(const std::string& operand) { return {operand}; }

std::string JoinPath(const std::string& folder, const std::string& name) {
  // "/" and "etc" give "/etc", and an empty folder gives the name alone rather than a path from
  // the root.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace vantorel::cli
