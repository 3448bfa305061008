#include "definitions/group_entry.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "definitions/definition_parser.h"
#include "platform/alert.h"
#include "store/database_lock.h"

namespace vantorel {
namespace {

// Descriptions the definition would add: distinct, and not in the store yet.
std::size_t CountNewDescriptions(const ConstantStore& store, const ParsedDefinition& parsed) {
  std::vector<std::string_view> fresh;
  for (const DefinitionBlock& block : parsed.blocks) {
    if (store.HasDescription(block.description)) continue;
    bool seen = false;
    for (std::string_view f : fresh) seen = seen || f == block.description;
    if (!seen) fresh.push_back(block.description);
  }
  return fresh.size();
}

// Checks the 16-bit limits a group must keep: at most 65,535 numbers in the group (its
// counter), and at most 65,535 references to any value, counting those stored. The
// store's entries are sorted, as after every load and commit.
CommitResult CheckNumberLimits(const ConstantStore& store, const ParsedDefinition& parsed,
                               std::uint32_t& refusedValue) {
  std::vector<std::uint32_t> numbers;
  for (const DefinitionBlock& block : parsed.blocks) numbers.insert(numbers.end(), block.numbers.begin(), block.numbers.end());
  if (numbers.size() > ConstantStore::kMaxRefs) return CommitResult::TooManyNumbers;
  std::sort(numbers.begin(), numbers.end());
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j < numbers.size() && numbers[j] == numbers[i]) ++j;
    std::uint32_t entry = 0;
    const std::size_t stored = store.FindValue(numbers[i], entry) ? store.entry(entry).refs.size() : 0;
    if (stored + (j - i) > ConstantStore::kMaxRefs) {
      refusedValue = numbers[i];
      return CommitResult::ValueFull;
    }
    i = j;
  }
  return CommitResult::Added;
}

// Adds every block to group g; the store is known to have room for the descriptions.
void AddBlocks(ConstantStore& store, std::uint16_t g, ParsedDefinition& parsed,
               CommitOutcome& outcome) {
  for (DefinitionBlock& block : parsed.blocks) {
    const int d = store.FindOrAppendDescription(std::move(block.description));
    if (d < 0) {
      outcome.valuesNotAdded += static_cast<std::uint32_t>(block.numbers.size());
      continue;
    }
    for (std::uint32_t number : block.numbers) {
      if (!store.AddValue(number, g, static_cast<std::uint16_t>(d))) ++outcome.valuesNotAdded;
    }
  }
}

// The accepted text is read into a ParsedDefinition before the store is called, rather
// than read a second time while the store is filled: the calls come in the same order
// (name, then each block's description and numbers as written), and the store's limits
// are checked before anything is appended, so a refused group never leaves half of
// itself behind.
//
// With a database path the whole read-modify-write holds the database's write lock:
// other writers wait, and what they saved since this store was read is read again
// first, so no writer's group replaces another's.
CommitOutcome Apply(ConstantStore& store, std::string_view text, bool scanRunning,
                    const char* databasePath, ForeignFile foreign) noexcept {
  CommitOutcome outcome;
  ParsedDefinition parsed;
  try {
    parsed = ParseDefinition(text);
  } catch (...) {
    ReportOutOfMemory();
    outcome.result = CommitResult::StoreRefused;
    return outcome;
  }
  outcome.parseCode = parsed.code;
  outcome.caretOffset = parsed.errorOffset;
  if (parsed.code != kStatusOk) return outcome;  // SyntaxError

  // A scan reads the entries without a lock, so even the name lookup waits for it.
  if (scanRunning) {
    outcome.result = CommitResult::RefusedWhileScanning;
    return outcome;
  }
  std::optional<DatabaseWriteLock> lock;
  outcome.result = CommitResult::StoreRefused;
  if (databasePath != nullptr) {
    try {
      lock.emplace(databasePath);
    } catch (...) {
      ReportOutOfMemory();
      outcome.result = CommitResult::StoreRefused;
      return outcome;
    }
    if (store.FileReplaced(databasePath)) {
      store.ReloadIfReplaced(databasePath);
      // What another writer saved could not be read whole: saving now would put less
      // than that file holds in its place.
      if (store.loadRanOutOfMemory()) return outcome;  // StoreRefused, reported
    }
    // Judged on the file as it is now, under the lock, so no other writer can put a
    // database there or take it away between this look and the save.
    if (foreign == ForeignFile::Refuse && store.foundForeignFile()) {
      outcome.result = CommitResult::NotADatabase;
      return outcome;
    }
  }
  if (store.FindGroup(parsed.name) != -1) {
    outcome.result = CommitResult::NameTaken;
    return outcome;
  }
  outcome.result = CommitResult::StoreRefused;
  try {
    if (store.groupCount() >= ConstantStore::kMaxGroups ||
        store.descCount() + CountNewDescriptions(store, parsed) > ConstantStore::kMaxDescriptions) {
      outcome.result = CommitResult::DatabaseFull;
      return outcome;
    }
    const CommitResult limits = CheckNumberLimits(store, parsed, outcome.refusedValue);
    if (limits != CommitResult::Added) {
      outcome.result = limits;
      return outcome;
    }
  } catch (...) {
    ReportOutOfMemory();
    return outcome;
  }
  const int g = store.AppendGroup(std::move(parsed.name));
  if (g < 0) return outcome;
  outcome.groupIndex = g;
  AddBlocks(store, static_cast<std::uint16_t>(g), parsed, outcome);
  store.SortValues();
  // The totals describe the whole store, the new group included, whether or not a save
  // follows.
  store.RecomputeTotals();
  outcome.result = CommitResult::Added;
  if (databasePath != nullptr)
    outcome.result = store.Save(databasePath) == kStatusOk ? CommitResult::Saved : CommitResult::NotSaved;
  return outcome;
}

}  // namespace

CommitOutcome AddDefinition(ConstantStore& store, std::string_view text, bool scanRunning) noexcept {
  return Apply(store, text, scanRunning, nullptr, ForeignFile::SetAside);
}

CommitOutcome CommitDefinition(ConstantStore& store, std::string_view text, const char* databasePath,
                               bool scanRunning, ForeignFile foreign) noexcept {
  return Apply(store, text, scanRunning, databasePath, foreign);
}

}  // namespace vantorel
