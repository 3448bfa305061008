// One database shared by any number of Python threads: scans read it together under a
// shared lock, while adding a group or saving takes it alone, so the store never changes
// under a scan. Every method is called without the interpreter lock (the callers release
// it first), so a thread waiting here never holds up the others. No exception leaves a
// method but std::bad_alloc.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "python/scan_report.h"
#include "scan/findings_orders.h"
#include "scan/plan_ahead.h"
#include "store/constant_store.h"

namespace vantorel::python {

enum class LoadResult { Loaded, CannotLoad, Damaged };

enum class AddStatus {
  Added,          // the group is in the database (not yet saved)
  NotCp1251,      // a character is malformed UTF-8 or has no code page 1251 form
  SyntaxError,    // the parser refused the text
  NameTaken,      // a group of that name exists
  DatabaseFull,   // 65,535 groups or descriptions, or memory ran out
};

struct AddResult {
  AddStatus status = AddStatus::Added;
  int code = 0;             // the parser's status code (7 to 16) or the message index
  std::size_t line = 0;     // 1-based position of the error in the text, for the first
  std::size_t column = 0;   // two statuses
  std::string message;      // UTF-8
  std::string name;         // the group's name, UTF-8 (when it could be read)
  std::uint32_t valuesNotAdded = 0;
};

enum class SaveResult { Saved, CannotSave };

class SharedStore {
 public:
  // Fills the empty store from the file at `path` (bytes as the system takes them).
  LoadResult Load(const std::string& path);

  std::vector<std::string> GroupNames() const;  // UTF-8, database order
  // The group's definition as `show` prints it (LF line ends, UTF-8), or nothing.
  std::optional<std::string> GroupText(std::string_view utf8Name) const;
  // Reads a definition (UTF-8, any line ends) into a new group, in memory only.
  AddResult Add(std::string_view utf8Text);
  // Writes the whole database to `path` atomically, holding the file's lock. Saved back
  // to the file it was loaded from after another process saved that file, the file is
  // read again first and the groups added here since go in beside the other's; those
  // whose names the other process took meanwhile are left out and named in `notKept`.
  SaveResult Save(const std::string& path, std::vector<std::string>& notKept);

  std::size_t groupCount() const;
  std::uint32_t entryCount() const;

  // Scans in the byte orders asked for. std::bad_alloc when the store for those orders
  // cannot be prepared or the report built.
  ScanReport ScanBytes(std::span<const std::uint8_t> view, ByteOrders orders, bool withHits) const;
  FileScan ScanPath(const std::string& path, ByteOrders orders, bool withHits, ScanReport& report) const;

 private:
  // The store read in `orders` and the plan its findings are judged by, made on first
  // use (the plan on a thread of its own, while the first scan runs) and kept until the
  // database changes: a scan of a small file would otherwise spend most of its time
  // making the plan again.
  struct Prepared {
    OrderedStore ordered;
    std::unique_ptr<PlanAhead> plan;  // after `ordered`, which its thread reads: goes first
  };
  // Called with lock_ held (shared or alone).
  const Prepared& Ordered(ByteOrders orders) const;
  // Drops the ordered stores; called with lock_ held alone, before store_ changes.
  void Changed();

  mutable std::shared_mutex lock_;
  ConstantStore store_;
  std::string loadedPath_;            // the file store_ was last loaded from or saved to
  std::vector<std::string> pending_;  // definitions (code page 1251) added since then
  // One per ByteOrders value; reset by every change of store_ (which holds lock_ alone).
  mutable std::mutex orderedLock_;
  mutable std::array<std::unique_ptr<Prepared>, 3> ordered_;
};

}  // namespace vantorel::python
