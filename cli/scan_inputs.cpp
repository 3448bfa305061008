#include "cli/scan_inputs.h"

#include <algorithm>

#include "platform/file_system.h"

namespace vantorel::cli {

InputSource::InputSource(const Options& options) : options_(options) {
  if (!options.filesFromGiven && !options.recursive) knownCount_ = options.operands.size();
  // A pattern may stand for any number of files (on Windows, where it is expanded here).
  for (const std::string& operand : options.operands) {
    if (operand.find_first_of("*?") != std::string::npos) knownCount_ = 0;
  }
}

InputSource::~InputSource() {
  if (listOwned_ && list_ != nullptr) std::fclose(list_);
}

bool InputSource::NextListed(std::string& path) {
  if (!options_.filesFromGiven || listDone_) return false;
  if (list_ == nullptr) {
    if (options_.filesFrom == "-") {
      list_ = stdin;
    } else {
      list_ = OpenFileForReading(options_.filesFrom.c_str());
      listOwned_ = list_ != nullptr;
    }
    if (list_ == nullptr) {
      listDone_ = true;
      listFailed_ = true;
      return false;
    }
    listIsFile_ = ReadsRegularFile(list_);
  }
  const int end = options_.nulSeparated ? '\0' : '\n';
  for (;;) {
    path.clear();
    int c = 0;
    while ((c = std::getc(list_)) != EOF && c != end) path += static_cast<char>(c);
    if (!options_.nulSeparated && !path.empty() && path.back() == '\r') path.pop_back();
    if (c == EOF && path.empty()) {
      listDone_ = true;
      return false;
    }
    if (!path.empty()) return true;  // empty lines name nothing
  }
}

void InputSource::EnterFolder(const std::string& folder, ScanInput& failure, bool& failed) {
  std::vector<std::string> names;
  std::string errorText;
  bool denied = false;
  if (!ListFolder(folder, names, errorText, denied)) {
    failure.kind = ScanInput::Kind::Failure;
    failure.path = folder;
    failure.failure = {folder, denied ? FileProblem::PermissionDenied : FileProblem::ReadError, errorText};
    failed = true;
    return;
  }
  for (auto name = names.rbegin(); name != names.rend(); ++name) pending_.emplace_back(JoinPath(folder, *name), true);
}

// Turns one name into an input, or walks into it. False when the name gives no input of
// its own (a folder entered, a file already given, a link to a folder).
bool InputSource::FromPath(const std::string& path, bool walked, ScanInput& input) {
  input = ScanInput{};
  if (path == "-" && !walked) {
    input.kind = ScanInput::Kind::StandardInput;
    input.path = "<stdin>";
    return true;
  }
  input.path = path;
  if (!options_.recursive) return true;
  const PathFacts facts = LookAt(path);
  if (facts.kind == PathKind::Folder) {
    if (walked && facts.isLink) return false;  // links to folders are not followed
    if (!seenFolders_.insert({facts.device, facts.fileId}).second) return false;
    bool failed = false;
    EnterFolder(path, input, failed);
    return failed;
  }
  if (!walked) return true;
  // Devices, pipes and sockets met in a walk are passed over; named, they are refused.
  if (facts.kind == PathKind::Special) return false;
  if (facts.kind == PathKind::File && !seenFiles_.insert({facts.device, facts.fileId}).second) return false;
  return true;
}

bool InputSource::Next(ScanInput& input) {
  for (;;) {
    if (!pending_.empty()) {
      const auto [path, walked] = pending_.back();
      pending_.pop_back();
      if (FromPath(path, walked, input)) return true;
      continue;
    }
    if (nextOperand_ < options_.operands.size()) {
      const std::string& operand = options_.operands[nextOperand_++];
      const std::vector<std::string> names = operand == "-" ? std::vector<std::string>{operand} : ExpandOperand(operand);
      if (names.size() == 1) {
        if (FromPath(names[0], false, input)) return true;
        continue;
      }
      // A pattern's files come next, as if each had been named.
      for (auto name = names.rbegin(); name != names.rend(); ++name) pending_.emplace_back(*name, false);
      continue;
    }
    std::string listed;
    if (!NextListed(listed)) {
      if (!listFailed_) return false;
      listFailed_ = false;
      input = ScanInput{};
      input.kind = ScanInput::Kind::Failure;
      input.failure.file = options_.filesFrom;
      input.failure.problem = ExplainUnopenable(options_.filesFrom, input.failure.systemText);
      return true;
    }
    if (FromPath(listed, false, input)) return true;
  }
}

}  // namespace vantorel::cli
