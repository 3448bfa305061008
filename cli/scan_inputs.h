// The files one scan command covers, one at a time and in order: the FILE operands
// (folders walked with --recursive), then the names in the --files-from list, read as
// they are needed so that a list fed through a pipe is scanned while it is written.
// Standard input ("-") is an input of its own. Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "cli/scan_report.h"

namespace vantorel::cli {

struct ScanInput {
  enum class Kind { File, StandardInput, Failure } kind = Kind::File;
  std::string path;       // File: as the core opens it; also the name reports show
  FileFailure failure;    // Failure: a folder that could not be read, reported in order
};

class InputSource {
 public:
  explicit InputSource(const Options& options);
  ~InputSource();
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  // The next input; false when there are no more.
  bool Next(ScanInput& input);
  // False when the next input may have to wait for a writer: a --files-from list read
  // from a pipe or a terminal (or one not yet opened). Folders and operands never wait.
  bool NextIsAtHand() const { return !options_.filesFromGiven || listDone_ || listIsFile_; }
  // The number of inputs when known in advance (operands only, no folder), else 0.
  std::size_t KnownCount() const { return knownCount_; }

 private:
  // Queues the entries of one folder (its files and subfolders, by name) to come next.
  void EnterFolder(const std::string& folder, ScanInput& failure, bool& failed);
  bool NextListed(std::string& path);
  bool FromPath(const std::string& path, bool walked, ScanInput& input);

  const Options& options_;
  std::size_t nextOperand_ = 0;
  // Names waiting to be given out, the next one last; `true` marks a name found by a
  // walk (a link to a folder is then passed over and a file given once).
  std::vector<std::pair<std::string, bool>> pending_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seenFiles_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seenFolders_;
  std::FILE* list_ = nullptr;
  bool listOwned_ = false;
  bool listDone_ = false;
  bool listIsFile_ = false;  // the list is a regular file
  bool listFailed_ = false;  // the list could not be opened: reported once
  std::size_t knownCount_ = 0;
};

}  // namespace vantorel::cli
