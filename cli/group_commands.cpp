// check, add, remove, show and groups: definitions in, stored groups out.
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/database_load.h"
#include "cli/database_location.h"
#include "cli/messages.h"
#include "cli/output.h"
#include "cli/standard_input.h"
#include "cli/text_escape.h"
#include "definitions/definition_input.h"
#include "definitions/definition_parser.h"
#include "definitions/group_entry.h"
#include "definitions/group_listing.h"
#include "platform/console.h"
#include "platform/cp1251.h"
#include "platform/file_read.h"
#include "platform/file_system.h"
#include "platform/hex_text.h"
#include "store/constant_store.h"
#include "store/database_lock.h"
#include "ui/message_table.h"

namespace vantorel::cli {
namespace {

// A path as the user gave it, safe to print.
std::string Shown(const std::string& path) { return EscapeForTerminal(path); }

std::string DisplayName(const std::string& name) { return name == "-" ? "<stdin>" : Shown(name); }

// The whole of a file, or of standard input for "-", in `stdinText` or `fileBytes`; the
// bytes read are returned as a view of one of them (read once, never copied). Prints
// why and returns false when it cannot be read.
bool ReadSource(const std::string& name, std::string& stdinText, std::vector<std::uint8_t>& fileBytes,
                std::string_view& bytes) {
  if (name == "-") {
    std::string systemText;
    const InputRead read = ReadStandardInput(stdinText, std::string().max_size(), systemText);
    bytes = stdinText;
    if (read == InputRead::Ok) return true;
    if (read == InputRead::Closed) systemText = Say(Phrase::StandardInputClosed);
    PrintError(std::string(Say(Phrase::CannotRead)) + " <stdin>: " + systemText);
    return false;
  }
  // Plain reads of a regular file only: a folder or FIFO is refused before any wait.
  if (ReadWholeFile(name.c_str(), fileBytes, std::string().max_size()) == ReadOutcome::Read) {
    bytes = std::string_view(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size());
    return true;
  }
  PrintError(std::string(Say(Phrase::CannotRead)) + " " + DisplayName(name));
  return false;
}

// Reads and converts a definition, printing the error itself. False on any error. The
// bytes read are gone when it returns: the parse that follows holds the converted text
// alone.
bool LoadDefinition(const std::string& name, DefinitionInput& input) {
  std::string stdinText;
  std::vector<std::uint8_t> fileBytes;
  std::string_view raw;
  if (!ReadSource(name, stdinText, fileBytes, raw)) return false;
  if (!input.Convert(raw)) {
    WriteErr(DisplayName(name) + ":" + std::to_string(input.error().line) + ":" +
             std::to_string(input.error().column) + ": " + Say(Phrase::NotCp1251) + "\n");
    return false;
  }
  return true;
}

void PrintParseError(const std::string& name, const DefinitionInput& input, StatusCode code, std::size_t offset) {
  const SourcePosition at = input.PositionOf(offset);
  WriteErr(DisplayName(name) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
           TableText(code) + "\n");
}

void PrintDatabaseMessage(const std::string& path, int text) { PrintError(Shown(path) + ": " + TableText(text)); }

// Loads the database for reading; prints why when it cannot. False on failure.
bool LoadForReading(const std::string& path, ConstantStore& store) {
  StatusCode code = kStatusOk;
  switch (LoadDatabase(path, store, code)) {
    case DatabaseLoad::Loaded: return true;
    case DatabaseLoad::Failed: PrintError(Shown(path) + ": " + LoadRefusalText(code, store)); return false;
    case DatabaseLoad::OutOfMemory: return false;  // said already
  }
  return false;
}

// A group name from the command line in the store's code page; prints why and returns
// -1 when no stored group has it.
int FindNamedGroup(const ConstantStore& store, const std::string& argument) {
  std::string name;
  const int g = ArgumentToCp1251(argument.c_str(), name) ? store.FindGroup(name) : -1;
  if (g < 0) PrintError(std::string(Say(Phrase::NoSuchGroup)) + " " + EscapeForTerminal(argument));
  return g;
}

// Prepares the user's database to be written for the first time: its folder.
void PrepareWrite(const DatabaseLocation& location) {
  if (location.seeded) MakeParentFolders(location.write);
}

}  // namespace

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
  WriteOut(TableText(kStatusOk) + " (\"" + EscapeForTerminal(Cp1251ToUtf8(parsed.name)) + "\": " +
           std::to_string(parsed.blocks.size()) + " blocks, " + std::to_string(numbers) + " numbers)\n");
  return kExitOk;
}

int RunAdd(const Options& options) {
  const std::string& name = options.operands[0];
  DefinitionInput input;
  if (!LoadDefinition(name, input)) return kExitFailure;
  const DatabaseLocation location = LocateDatabase(options);
  ConstantStore store;
  StatusCode loaded = kStatusOk;
  // A store that memory did not suffice to read would be saved over the file with
  // less than it held (the file kept aside), so the command ends here.
  if (LoadDatabase(location.read, store, loaded) == DatabaseLoad::OutOfMemory) return kExitFailure;
  const ForeignFile foreign = options.force ? ForeignFile::SetAside : ForeignFile::Refuse;
  // Refused at once, so nothing (not even a lock file) is made beside it; the commit
  // looks again under the lock, as the file may change meanwhile.
  if (store.foundForeignFile() && foreign == ForeignFile::Refuse && location.read == location.write) {
    PrintError(Shown(location.write) + ": " + Say(Phrase::NotADatabase));
    return kExitFailure;
  }
  if (loaded != kStatusOk && FileExists(location.read.c_str())) {
    // The group still goes in; the file that could not be read is kept aside on save.
    PrintError(Shown(location.read) + ": " + LoadRefusalText(loaded, store));
  }
  PrepareWrite(location);
  const std::string& path = location.write;
  const CommitOutcome outcome = CommitDefinition(store, input.text(), path.c_str(), false, foreign);
  if (outcome.result == CommitResult::NotADatabase) {
    PrintError(Shown(path) + ": " + Say(Phrase::NotADatabase));
    return kExitFailure;
  }
  if (outcome.parseCode != kStatusOk) {
    PrintParseError(name, input, outcome.parseCode, outcome.caretOffset);
    return kExitFailure;
  }
  WriteOut(TableText(kStatusOk) + "\n");
  if (!store.backupPath().empty()) {
    PrintError(std::string(Say(Phrase::PreviousKept)) + " " + Shown(store.backupPath()));
  }
  switch (outcome.result) {
    case CommitResult::Saved:
      if (location.seeded) {
        PrintError(Shown(path) + ": " + Say(Phrase::UserDatabaseSeeded) + " " + Shown(location.read));
      }
      WriteOut(Shown(path) + ": " + TableText(kMsgSaved) + "\n");
      return kExitOk;
    case CommitResult::NameTaken:
      PrintDatabaseMessage(path, kMsgNameTaken);
      return kExitFailure;
    case CommitResult::DatabaseFull:
      PrintError(Shown(path) + ": " + Say(Phrase::DatabaseIsFull));
      return kExitFailure;
    case CommitResult::TooManyNumbers:
      PrintError(Say(Phrase::GroupHasTooManyNumbers));
      return kExitFailure;
    case CommitResult::ValueFull: {
      std::string value = "0x";
      AppendHex(value, outcome.refusedValue, 8);
      PrintError(Shown(path) + ": " + value + " " + Say(Phrase::ValueHasTooManyReferences));
      return kExitFailure;
    }
    case CommitResult::StoreRefused:  // memory ran out (reported already)
    case CommitResult::NotSaved:
      PrintDatabaseMessage(path, kStatusCannotSave);
      return kExitFailure;
    case CommitResult::SyntaxError:
    case CommitResult::RefusedWhileScanning:
    case CommitResult::NotADatabase:
    case CommitResult::Added:
      break;
  }
  return kExitFailure;
}

int RunRemove(const Options& options) {
  // The user's folder first, so that the lock file beside the database can be made.
  const DatabaseLocation before = LocateDatabase(options);
  PrepareWrite(before);
  // Held from the read to the end of the save, as add holds it: a group another
  // process adds meanwhile waits, and is not lost to this save.
  const DatabaseWriteLock lock(before.write.c_str());
  // Looked up again under the lock: another process may have made the user's database
  // meanwhile, and that one is to be read, not the shipped one.
  const DatabaseLocation location = LocateDatabase(options);
  ConstantStore store;
  if (!LoadForReading(location.read, store)) return kExitFailure;
  const int removed = FindNamedGroup(store, options.operands[0]);
  if (removed < 0) return kExitFailure;
  // The store never drops a group, so the others go into a new one in their order, with
  // their references in the order they were added.
  ConstantStore kept;
  std::vector<int> groupOf(store.groupCount(), -1);
  for (std::uint16_t g = 0; g < store.groupCount(); ++g) {
    if (g == removed) continue;
    groupOf[g] = kept.AppendGroup(store.groupName(g));
    if (groupOf[g] < 0) return kExitFailure;
  }
  for (const ValueEntry& entry : store.entries()) {
    for (const GroupRef& ref : entry.refs) {
      if (ref.group == removed) continue;
      const int desc = kept.FindOrAppendDescription(store.description(ref.desc));
      if (desc < 0 || !kept.AddValue(entry.value, static_cast<std::uint16_t>(groupOf[ref.group]),
                                     static_cast<std::uint16_t>(desc))) {
        return kExitFailure;
      }
    }
  }
  kept.SortValues();
  const StatusCode saved = kept.Save(location.write.c_str());
  if (saved != kStatusOk) {
    PrintDatabaseMessage(location.write, saved);
    return kExitFailure;
  }
  if (location.seeded) {
    PrintError(Shown(location.write) + ": " + Say(Phrase::UserDatabaseSeeded) + " " + Shown(location.read));
  }
  WriteOut(EscapeForTerminal(options.operands[0]) + ": " + Say(Phrase::GroupRemoved) + "\n");
  WriteOut(Shown(location.write) + ": " + TableText(kMsgSaved) + "\n");
  return kExitOk;
}

int RunShow(const Options& options) {
  const DatabaseLocation location = LocateDatabase(options);
  ConstantStore store;
  std::string name;
  if (!ArgumentToCp1251(options.operands[0].c_str(), name)) {
    PrintError(std::string(Say(Phrase::NoSuchGroup)) + " " + EscapeForTerminal(options.operands[0]));
    return kExitFailure;
  }
  if (!LoadForReading(location.read, store)) return kExitFailure;
  const int g = FindNamedGroup(store, options.operands[0]);
  if (g < 0) return kExitFailure;
  // Definition text, to be read back by add: the file form (LF line ends, quotes
  // doubled, CRs and LFs inside names and descriptions kept), printed as it is, not
  // escaped.
  WriteOut(Cp1251ToUtf8(RenderGroupText(store, static_cast<std::uint16_t>(g), ListingForm::File)));
  return kExitOk;
}

int RunGroups(const Options& options) {
  const DatabaseLocation location = LocateDatabase(options);
  ConstantStore store;
  if (!LoadForReading(location.read, store)) return kExitFailure;
  for (std::uint16_t g = 0; g < store.groupCount(); ++g) {
    std::string count = std::to_string(store.perGroupTotals()[g]);
    if (count.size() < 5) count.insert(0, 5 - count.size(), ' ');
    WriteOut(count + "  " + EscapeForTerminal(Cp1251ToUtf8(store.groupName(g))) + "\n");
  }
  return kExitOk;
}

}  // namespace vantorel::cli
