/*
 * Puts a code page 1251 database behind UTF-8 calls, with lock_ shared by readers and held alone
 * by writers. A scan takes lock_ shared, gets the prepared store for its byte orders from Ordered
 * and keeps the lock until its report is built. Load, Add and Save drop those prepared stores
 * before they alter store_. Added definitions are also queued in pending_, so that Save can replay
 * them onto a newer copy of the file. Where both locks are needed, lock_ comes before
 * orderedLock_.
 */
#include "python/shared_store.h"

#include <mutex>
#include <new>

#include "definitions/definition_input.h"
#include "definitions/definition_parser.h"
#include "definitions/group_entry.h"
#include "definitions/group_listing.h"
#include "platform/cp1251.h"
#include "store/database_lock.h"
#include "ui/message_table.h"

namespace vantorel::python {

LoadResult SharedStore::Load(const std::string& path) {
  std::unique_lock writer(lock_);
  Changed();
  loadedPath_ = path;
  pending_.clear();
  switch (store_.Load(path.c_str())) {
    case kStatusOk:
      return LoadResult::Loaded;
    case kStatusDamaged:
      return LoadResult::Damaged;
    default:
      return LoadResult::CannotLoad;
  }
}

std::vector<std::string> SharedStore::GroupNames() const {
  std::shared_lock reader(lock_);
  std::vector<std::string> names;
  names.reserve(store_.groupCount());
  for (const std::string& name : store_.groupNames()) names.push_back(Cp1251ToUtf8(name));
  return names;
}

std::optional<std::string> SharedStore::GroupText(std::string_view utf8Name) const {
  std::string name;
  std::size_t badOffset = 0;
  // A name with no code page 1251 form cannot match a stored group, so it gets the same answer as
  // an unknown one. The conversion touches no shared state and runs before the lock.
  if (!Utf8ToCp1251(utf8Name, name, badOffset)) return std::nullopt;
  std::shared_lock reader(lock_);
  const int g = store_.FindGroup(name);
  if (g < 0) return std::nullopt;
  std::string text;
  for (char c : RenderGroupText(store_, static_cast<std::uint16_t>(g))) {
    if (c != '\r') text += c;  // the editor's CR LF; Python text has LF
  }
  return Cp1251ToUtf8(text);
}

AddResult SharedStore::Add(std::string_view utf8Text) {
  AddResult result;
  DefinitionInput input;
  // Converted before the lock is taken: text refused here neither waits for running scans nor
  // costs them their prepared stores.
  if (!input.Convert(utf8Text)) {
    result.status = AddStatus::NotCp1251;
    result.line = input.error().line;
    result.column = input.error().column;
    result.message = "character with no code page 1251 form (or not UTF-8)";
    return result;
  }
  std::unique_lock writer(lock_);
  Changed();
  const CommitOutcome outcome = AddDefinition(store_, input.text());
  if (outcome.parseCode != kStatusOk) {
    // The caret counts in the converted text; PositionOf turns it into a line and column for the
    // caller.
    const SourcePosition at = input.PositionOf(outcome.caretOffset);
    result.status = AddStatus::SyntaxError;
    result.code = outcome.parseCode;
    result.line = at.line;
    result.column = at.column;
    result.message = Cp1251ToUtf8(Messages()[outcome.parseCode]);
    return result;
  }
  if (outcome.result == CommitResult::NameTaken) {
    result.status = AddStatus::NameTaken;
    result.code = kMsgNameTaken;
    result.message = Cp1251ToUtf8(Messages()[kMsgNameTaken]);
    return result;
  }
  if (!GroupAdded(outcome.result)) {
    result.status = AddStatus::DatabaseFull;
    result.code = kStatusCannotSave;
    result.message = "the database cannot take the group (65,535 groups or descriptions, or memory ran out)";
    return result;
  }
  result.name = Cp1251ToUtf8(store_.groupName(static_cast<std::size_t>(outcome.groupIndex)));
  result.valuesNotAdded = outcome.valuesNotAdded;
  // Kept in converted form, ready for AddDefinition when Save replays it.
  pending_.push_back(input.text());
  return result;
}

SaveResult SharedStore::Save(const std::string& path, std::vector<std::string>& notKept) {
  // Save recomputes the totals, which scans read: it takes the store alone. The file's
  // lock keeps other writers (vantorel add, the dialog, other scripts) out from reading
  // the file again to the end of the save.
  std::unique_lock writer(lock_);
  const DatabaseWriteLock fileLock(path.c_str());
  if (path == loadedPath_ && !pending_.empty()) {
    // Another process may have saved the file since it was read here: read it again and
    // add this database's new groups beside what the other wrote, as vantorel add does.
    Changed();
    // Load replaces the store's contents, unsaved groups included, hence the replay in the order
    // they were added.
    if (store_.FileReplaced(path.c_str()) && store_.Load(path.c_str()) == kStatusOk) {
      for (const std::string& text : pending_) {
        const CommitOutcome outcome = AddDefinition(store_, text);
        // A refused group has no index in the store, so its name is parsed from the text again.
        if (!GroupAdded(outcome.result)) notKept.push_back(Cp1251ToUtf8(ParseDefinition(text).name));
      }
    }
  }
  if (store_.Save(path.c_str()) != kStatusOk) return SaveResult::CannotSave;
  // Reached only after a successful write: a failed save keeps pending_ for the next attempt.
  loadedPath_ = path;
  pending_.clear();
  return SaveResult::Saved;
}

std::size_t SharedStore::groupCount() const {
  std::shared_lock reader(lock_);
  return store_.groupCount();
}

std::uint32_t SharedStore::entryCount() const {
  std::shared_lock reader(lock_);
  return store_.entryCount();
}

// Scans sharing lock_ may arrive together, so orderedLock_ lets one build while the others wait.
// The returned reference holds only while the caller keeps lock_, since Changed destroys the
// slots.
const SharedStore::Prepared& SharedStore::Ordered(ByteOrders orders) const {
  std::lock_guard guard(orderedLock_);
  std::unique_ptr<Prepared>& slot = ordered_[static_cast<std::size_t>(orders)];
  if (!slot) {
    auto built = std::make_unique<Prepared>();
    // On failure the slot stays empty, and the next scan tries again.
    if (!built->ordered.Build(store_, orders)) throw std::bad_alloc();
    // The plan refers to `ordered` inside the heap object, whose address stays the same when the
    // pointer moves into the slot.
    built->plan = std::make_unique<PlanAhead>(built->ordered, PlanStart::Now);
    slot = std::move(built);
  }
  return *slot;
}

ScanReport SharedStore::ScanBytes(std::span<const std::uint8_t> view, ByteOrders orders, bool withHits) const {
  std::shared_lock reader(lock_);
  const Prepared& prepared = Ordered(orders);
  return ScanView(prepared.ordered, *prepared.plan, view, withHits);
}

FileScan SharedStore::ScanPath(const std::string& path, ByteOrders orders, bool withHits, ScanReport& report) const {
  std::shared_lock reader(lock_);
  // Prepared before the file is opened, so even a path that cannot be opened may pay for the first
  // build.
  const Prepared& prepared = Ordered(orders);
  return ScanFile(prepared.ordered, *prepared.plan, path.c_str(), withHits, report);
}

void SharedStore::Changed() {
  std::lock_guard guard(orderedLock_);
  for (std::unique_ptr<Prepared>& slot : ordered_) slot.reset();
}

}  // namespace vantorel::python
