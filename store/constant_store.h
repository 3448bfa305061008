// The constant database in memory: group names, descriptions (each text held once) and
// one ValueEntry per distinct 32-bit value with the (group, description) references it
// was defined under. Groups and descriptions are named by
// 16-bit indexes that never change; nothing is ever removed. After SortValues (and
// after Load) entries are in ascending unsigned order, which FindValue relies on.
// A scan only reads it (through a const reference) and keeps its hits apart, so any
// number of scans may share one store while nothing changes it; changes run on one
// thread. No exception leaves it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_read.h"
#include "store/database_damage.h"
#include "store/status_codes.h"
#include "store/value_index.h"
#include "store/value_search.h"

namespace vantorel {

struct GroupRef {
  std::uint16_t group;
  std::uint16_t desc;
  bool operator==(const GroupRef&) const = default;
};

struct ValueEntry {
  std::uint32_t value = 0;
  std::vector<GroupRef> refs;  // in the order they were added; never merged
  std::uint16_t refCount() const { return static_cast<std::uint16_t>(refs.size()); }
};

class ConstantStore {
 public:
  static constexpr std::size_t kMaxGroups = 65535;
  static constexpr std::size_t kMaxDescriptions = 65535;
  static constexpr std::size_t kMaxRefs = 65535;

  ConstantStore() = default;
  ConstantStore(const ConstantStore&) = delete;
  ConstantStore& operator=(const ConstantStore&) = delete;

  // --- fields other parts read -------------------------------------------------
  std::uint16_t groupCount() const { return static_cast<std::uint16_t>(groupNames_.size()); }
  std::uint16_t descCount() const { return static_cast<std::uint16_t>(descriptions_.size()); }
  std::uint32_t entryCount() const { return static_cast<std::uint32_t>(entries_.size()); }
  int maxGroupNameLen() const { return maxGroupNameLen_; }
  const std::string& groupName(std::size_t g) const { return groupNames_[g]; }
  const std::vector<std::string>& groupNames() const { return groupNames_; }
  const std::string& description(std::size_t d) const { return descriptions_[d]; }
  const std::vector<std::string>& descriptions() const { return descriptions_; }
  const ValueEntry& entry(std::uint32_t e) const { return entries_[e]; }
  const std::vector<ValueEntry>& entries() const { return entries_; }
  // One counter per group once RecomputeTotals has run; empty before.
  const std::vector<std::uint16_t>& perGroupTotals() const { return perGroupTotals_; }

  // --- building ----------------------------------------------------------------
  // Appends a group (no duplicate test; callers ask FindGroup first). Returns its
  // index, or -1 when 65,535 groups exist or memory ran out; the store is then unchanged.
  int AppendGroup(std::string name);
  // Index of the first group whose name equals `name` (case-sensitive), or -1.
  int FindGroup(std::string_view name) const;
  // 1 if an equal description (case-sensitive) exists, else 0.
  int HasDescription(std::string_view text) const;
  // Index of the equal description, appending the text when there is none; -1 when
  // 65,535 descriptions exist or memory ran out (store unchanged).
  int FindOrAppendDescription(std::string text);
  // Adds the reference (group, desc) to the entry of `value`, creating the entry at
  // the end of the table when the value is new. On exhausted memory, or a value that
  // already has 65,535 references, reports it (ReportOutOfMemory for memory) and leaves
  // the store exactly as before. Returns true when the reference was added.
  bool AddValue(std::uint32_t value, std::uint16_t group, std::uint16_t desc);
  // Sorts the entries by value, ascending unsigned; each entry moves whole.
  void SortValues();
  // Rebuilds the per-group totals and raises maxGroupNameLen to the longest name.
  void RecomputeTotals();

  // --- lookups -----------------------------------------------------------------
  // 1 and the entry's index when the value is stored, else 0. Needs sorted entries.
  int FindValue(std::uint32_t value, std::uint32_t& index) const {
    if (const ValueSearch* fast = search(); fast != nullptr && !fast->filter().BothWordsHold(value)) return 0;
    return FindValueSorted(value, index);
  }
  // The binary search alone, comparing both ends before each bisection.
  int FindValueSorted(std::uint32_t value, std::uint32_t& index) const;
  // The search form of the entries as they are (built by SortValues and Load), or
  // nullptr: after memory ran out building it, or between an AddValue that created an
  // entry and the next SortValues. The scan takes its fast path only with one.
  const ValueSearch* search() const {
    return search_ != nullptr && search_->size() == entries_.size() ? search_.get() : nullptr;
  }
  // The description text of the entry's first reference to the group; empty if none.
  const std::string& DescriptionFor(std::uint32_t entry, std::uint16_t group) const;
  // `desc` of the entry's first reference to the group, or -1.
  int DescriptionIndexFor(std::uint32_t entry, std::uint16_t group) const;

  // --- database file -----------------------------------------------------------
  // Fills an empty store from the file: kStatusOk, kStatusCannotLoad (missing, not a
  // regular file, unreadable, changed while read, or empty) or kStatusDamaged (wrong
  // magic, or offsets, counts, strings or references that do not fit the file, or a
  // value stored twice). On 1 and 5 the
  // store stays empty.
  StatusCode Load(const char* path);
  // Writes the whole store to `path` through a temporary file beside it that replaces
  // the old file only when complete: kStatusOk, or kStatusCannotSave with the previous
  // file untouched. Recomputes the totals in every case.
  StatusCode Save(const char* path);
  // For a writer holding the database's lock (DatabaseWriteLock): when the
  // file at `path` is no longer the one this store last loaded or saved (another
  // process saved meanwhile), loads it again so that what this writer adds goes in
  // beside what the other wrote. kStatusOk when unchanged or reloaded, else Load's code
  // with the store as it was (the file is then kept aside by the next Save).
  StatusCode ReloadIfReplaced(const char* path);
  // True when the file at `path` is not the one this store last loaded or saved.
  bool FileReplaced(const char* path) const;
  // The byte image Save writes; empty when the store cannot be laid out in 4 GiB.
  std::vector<std::uint8_t> SerializedImage() const;
  // True after a Load that left behind a file the store does not hold whole (1 for a
  // file that exists, 5, or memory exhausted): the next Save first keeps that file as
  // PATH.bak (or PATH.bak1 .. PATH.bak9 when taken) instead of overwriting it.
  bool keepsPreviousFile() const { return keepPreviousFile_; }
  // Where the file a failed load left behind was put aside: set by the save that moved
  // it and kept until the first save after a successful one (a save that moved it but
  // then failed hands it on to the next), so a front end can name it once the new file
  // is in place. Empty otherwise.
  const std::string& backupPath() const { return backupPath_; }
  // True after a Load that found a file which is not empty and does not start with the
  // database's magic (text, an image, anything but a database), until a Save replaces
  // it: a writer may refuse to put a database where such a file is.
  bool foundForeignFile() const { return foreignFile_; }
  // True after a Load that ran out of memory, whether reading the file (Load gave 1) or
  // its sections (Load gave 6 with only the sections read whole): the store does not
  // hold the file, and a command that answers from it must not go on as if it did.
  bool loadRanOutOfMemory() const { return loadOutOfMemory_; }
  // After a Load that gave kStatusDamaged: the first fault it found and where; kind None
  // after any other outcome.
  const DamageReport& loadDamage() const { return damage_; }

 private:
  void RebuildSearch();
  // The entry holding `value`, or ValueIndex::kNoEntry; the table may be unsorted.
  std::uint32_t EntryOf(std::uint32_t value) const;
  bool SetAsideDamagedFile(const char* path);

  std::vector<std::string> groupNames_;
  std::vector<std::string> descriptions_;
  std::vector<ValueEntry> entries_;
  std::vector<std::uint16_t> perGroupTotals_;
  int maxGroupNameLen_ = 0;
  // Built by SortValues and Load from the entries as they were then. Entries are only
  // ever appended in between, so it still finds every entry it was built from (search()
  // offers it only while no entry has been added).
  std::unique_ptr<const ValueSearch> search_;
  // The entries appended since search_ was built (all of them when there is none), so
  // that adding a value costs no walk of the table; invalid after memory ran out.
  ValueIndex added_;
  bool keepPreviousFile_ = false;
  bool foreignFile_ = false;
  bool loadOutOfMemory_ = false;
  DamageReport damage_;
  std::string backupPath_;
  // The file the last Load read or the last successful Save wrote.
  FileStamp loadedStamp_;
};

}  // namespace vantorel
