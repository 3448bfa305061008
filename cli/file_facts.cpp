/*
 * Finds the reason a scan could not open a file by asking the file system again: first what the
 * path is, then its size, then a trial open.
 */
#include "cli/file_facts.h"

namespace vantorel::cli {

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
  // The limit is 4294967296 bytes: a file of exactly that size is refused, one byte less passes.
  if (facts.size >= (std::uint64_t{1} << 32)) return FileProblem::TooLarge;
  // Tested before the minimum of four bytes, or an empty file would be reported as TooShort.
  if (facts.size == 0) return FileProblem::Empty;
  if (facts.size < 4) return FileProblem::TooShort;
  switch (ProbeOpen(path, systemText)) {
    case OpenProbe::Denied: return FileProblem::PermissionDenied;
    case OpenProbe::Failed: return FileProblem::ReadError;
    case OpenProbe::Opened: break;
  }
  systemText = "the file could not be mapped";
  return FileProblem::ReadError;
}

}  // namespace vantorel::cli
