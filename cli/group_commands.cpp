// check, add, show and groups: definitions in, stored groups out.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "cli/commands.h"
#include "definitions/definition_input.h"
#include "definitions/definition_parser.h"
#include "definitions/group_entry.h"
#include "definitions/group_listing.h"
#include "platform/console.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/constant_store.h"
#include "store/database_path.h"
#include "ui/message_table.h"

namespace vantorel::cli {
namespace {

// The whole of a file, or of standard input for "-". False when it cannot be read.
bool ReadSource(const std::string& name, std::string& out) {
  if (name == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    out = all.str();
    return true;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string DisplayName(const std::string& name) { return name == "-" ? "<stdin>" : PathToUtf8(name.c_str()); }

// Reads and converts a definition, printing the error itself. False on any error.
bool LoadDefinition(const std::string& name, DefinitionInput& input) {
  std::string raw;
  if (!ReadSource(name, raw)) {
    std::fprintf(stderr, "vantorel: cannot read %s\n", DisplayName(name).c_str());
    return false;
  }
  if (!input.Convert(raw)) {
    std::fprintf(stderr, "%s:%zu:%zu: character with no code page 1251 form (or not UTF-8)\n",
                 DisplayName(name).c_str(), input.error().line, input.error().column);
    return false;
  }
  return true;
}

void PrintParseError(const std::string& name, const DefinitionInput& input, StatusCode code,
                     std::size_t offset) {
  const SourcePosition at = input.PositionOf(offset);
  std::fprintf(stderr, "%s:%zu:%zu: %s\n", DisplayName(name).c_str(), at.line, at.column,
               Cp1251ToUtf8(Messages()[code]).c_str());
}

// Loads the database for reading; prints why when it cannot. False on failure.
bool LoadForReading(const std::string& path, ConstantStore& store) {
  const StatusCode code = store.Load(path.c_str());
  if (code == kStatusOk) return true;
  PrintMessage((path + ": ").c_str(), Messages()[code]);
  return false;
}

}  // namespace

std::string DatabasePath(const Options& options) {
  if (!options.database.empty()) return options.database;
  // In the Windows build this program is vantorel-cli.exe beside the dialog's
  // vantorel.exe; both read the one database, vantorel.mvt, so "-cli" is no part of the
  // name the database is derived from.
  std::string module = ModulePath();
  const std::size_t nameAt = module.find_last_of("/\\") + 1;  // 0 when there is no folder
  std::size_t stemEnd = module.rfind('.');
  if (stemEnd == std::string::npos || stemEnd < nameAt) stemEnd = module.size();
  constexpr std::string_view kSuffix = "-cli";
  if (stemEnd - nameAt > kSuffix.size() && module.compare(stemEnd - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
    module.erase(stemEnd - kSuffix.size(), kSuffix.size());
  return DatabasePathFor(module);
}

void PrintMessage(const char* prefix, const char* cp1251Text) {
  std::fprintf(stderr, "vantorel: %s%s\n", PathToUtf8(prefix).c_str(), Cp1251ToUtf8(cp1251Text).c_str());
}

int RunCheck(const Options& options) {
  const std::string& name = options.operands[0];
  DefinitionInput input;
  if (!LoadDefinition(name, input)) return kExitFailure;
  const ParsedDefinition parsed = ParseDefinition(input.text());
  if (parsed.code != kStatusOk) {
    PrintParseError(name, input, parsed.code, parsed.errorOffset);
    return kExitFailure;
  }
  std::size_t numbers = 0;
  for (const DefinitionBlock& block : parsed.blocks) numbers += block.numbers.size();
  std::printf("%s (\"%s\": %zu blocks, %zu numbers)\n", Cp1251ToUtf8(Messages()[kStatusOk]).c_str(),
              Cp1251ToUtf8(parsed.name).c_str(), parsed.blocks.size(), numbers);
  return kExitOk;
}

int RunAdd(const Options& options) {
  const std::string& name = options.operands[0];
  DefinitionInput input;
  if (!LoadDefinition(name, input)) return kExitFailure;
  const std::string path = DatabasePath(options);
  ConstantStore store;
  const StatusCode loaded = store.Load(path.c_str());
  if (loaded != kStatusOk && FileExists(path.c_str())) {
    // The group still goes in; the file that could not be read is kept aside on save.
    PrintMessage((path + ": ").c_str(), Messages()[loaded]);
  }
  const CommitOutcome outcome = CommitDefinition(store, input.text(), path.c_str());
  if (outcome.parseCode != kStatusOk) {
    PrintParseError(name, input, outcome.parseCode, outcome.caretOffset);
    return kExitFailure;
  }
  std::printf("%s\n", Cp1251ToUtf8(Messages()[kStatusOk]).c_str());
  if (!store.backupPath().empty()) {
    std::fprintf(stderr, "vantorel: the previous database was kept as %s\n",
                 PathToUtf8(store.backupPath().c_str()).c_str());
  }
  switch (outcome.result) {
    case CommitResult::Saved:
      std::printf("%s: %s\n", PathToUtf8(path.c_str()).c_str(), Cp1251ToUtf8(Messages()[kMsgSaved]).c_str());
      return kExitOk;
    case CommitResult::NameTaken:
      PrintMessage((path + ": ").c_str(), Messages()[kMsgNameTaken]);
      return kExitFailure;
    case CommitResult::StoreRefused:  // the database cannot take the group
    case CommitResult::NotSaved:
      PrintMessage((path + ": ").c_str(), Messages()[kStatusCannotSave]);
      return kExitFailure;
    case CommitResult::SyntaxError:
    case CommitResult::RefusedWhileScanning:
    case CommitResult::Added:
      break;
  }
  return kExitFailure;
}

int RunShow(const Options& options) {
  std::string group;
  if (!ArgumentToCp1251(options.operands[0].c_str(), group)) {
    std::fprintf(stderr, "vantorel: no group is named %s\n", options.operands[0].c_str());
    return kExitFailure;
  }
  ConstantStore store;
  if (!LoadForReading(DatabasePath(options), store)) return kExitFailure;
  const int g = store.FindGroup(group);
  if (g < 0) {
    std::fprintf(stderr, "vantorel: no group is named %s\n", options.operands[0].c_str());
    return kExitFailure;
  }
  std::string text = RenderGroupText(store, static_cast<std::uint16_t>(g));
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r') out += c;  // CR LF is the editor's line end; a file gets LF
  }
  std::fputs(Cp1251ToUtf8(out).c_str(), stdout);
  return kExitOk;
}

int RunGroups(const Options& options) {
  ConstantStore store;
  if (!LoadForReading(DatabasePath(options), store)) return kExitFailure;
  for (std::uint16_t g = 0; g < store.groupCount(); ++g) {
    std::printf("%5u  %s\n", static_cast<unsigned>(store.perGroupTotals()[g]),
                Cp1251ToUtf8(store.groupName(g)).c_str());
  }
  return kExitOk;
}

}  // namespace vantorel::cli
