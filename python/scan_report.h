// What one scan of a file or buffer found, as plain C++ values the extension hands to
// Python: the file's format, every group's counts in the order the command line lists
// them, and optionally every hit. Built without the interpreter lock from a store that
// is only read; owns all it holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/constant_store.h"

namespace vantorel::python {

struct GroupReport {
  std::uint16_t index = 0;  // the group's index in the database
  std::string name;         // UTF-8
  std::uint32_t found = 0;  // distinct values of the group seen at least once
  std::uint32_t total = 0;  // the group's values (a value listed twice counts twice)
  std::string percent;      // "33.33", as the command line prints it
};

struct HitReport {
  std::string group;  // UTF-8 name
  std::uint32_t offset = 0;
  std::optional<std::uint64_t> address;  // load address when a section holds the offset
  std::optional<std::string> section;    // that section's name
  std::uint32_t value = 0;
  std::string description;  // UTF-8
};

enum class ScanEnd {
  Complete,     // every offset was examined
  OutOfMemory,  // too many hits to record: the counts cover the file only in part
};

struct ScanReport {
  std::uint64_t size = 0;
  std::string format;                      // "PE32", "PE32+" or "plain data"
  std::optional<std::uint64_t> imageBase;  // PE images only
  ScanEnd end = ScanEnd::Complete;
  std::vector<GroupReport> groups;  // every group, sorted as the command line lists them
  std::vector<HitReport> hits;      // with hits asked for: every hit of every group found
};

// How a scan of a named file went before any report exists.
enum class FileScan {
  Scanned,     // `report` holds the result
  CannotOpen,  // the file cannot be opened or mapped, is empty, or is 4 GiB or more
  TooShort,    // it has 1 to 3 bytes
};

// Scans `view` (at least 4 bytes) against `store` (sorted, not changed meanwhile).
// Throws std::bad_alloc when the report itself cannot be built.
ScanReport ScanView(const ConstantStore& store, std::span<const std::uint8_t> view, bool withHits);

// Maps the file at `path` read-only, scans it as ScanView does and unmaps it.
FileScan ScanFile(const ConstantStore& store, const char* path, bool withHits, ScanReport& report);

}  // namespace vantorel::python
