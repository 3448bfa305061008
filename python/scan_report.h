// What one scan of a file or buffer found, as plain C++ values the extension hands to
// Python: the file's format, every group (in each byte order read) with its counts,
// its occurrences and the verdict on them, and optionally every hit; the same content
// and order as the command line's JSON report. Built without the interpreter lock from
// a store that is only read; owns all it holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "scan/findings_orders.h"
#include "scan/plan_ahead.h"

namespace vantorel::python {

struct OccurrenceReport {
  std::uint32_t start = 0;  // file offset of the first byte of its first hit
  std::uint32_t end = 0;    // file offset of the last byte of its last hit
  std::optional<std::uint64_t> address;  // of `start`, where a section maps it
  std::optional<std::string> section;
  std::uint32_t values = 0;  // distinct values of the group in it
  std::uint32_t hits = 0;    // hits in it, repeats included
  std::uint32_t stride = 0;  // the most frequent distance between consecutive hits
  double chance = 1.0;       // bound on the chance of so dense a cluster at random
  bool table = false;        // chance below the threshold for a table
  std::vector<std::string> blocks;  // UTF-8 descriptions of the blocks it holds values of
};

struct GroupReport {
  std::uint16_t index = 0;   // the group's index in the database
  std::string name;          // UTF-8
  const char* order = "little";  // "little" or "big": how the values were read
  std::uint32_t found = 0;   // distinct values of the group seen at least once
  std::uint32_t total = 0;   // the group's values (a value listed twice counts twice)
  std::string percent;       // "33.33", truncated as the command line prints it
  bool present = false;      // a table of the group is judged present, not another's
  double chance = 1.0;       // of its best occurrence
  std::vector<std::pair<std::string, std::string>> sharedWith;  // (name, order)
  std::vector<OccurrenceReport> occurrences;  // those with a chance below 1, by offset
};

struct HitReport {
  std::string group;  // UTF-8 name
  const char* order = "little";
  std::uint32_t offset = 0;
  std::optional<std::uint64_t> address;  // load address when a section holds the offset
  std::optional<std::string> section;    // that section's name
  std::uint32_t value = 0;               // as the group defines it
  std::string description;               // UTF-8
};

enum class ScanEnd {
  Complete,     // every offset was examined
  OutOfMemory,  // too many hits to record: the counts cover the file only in part
};

// A section of the scanned file (docs/json.md's "sections").
struct SectionReport {
  std::string name;  // UTF-8 (the file's bytes read as code page 1251)
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::optional<std::uint64_t> address;  // None for a section not loaded
};

// A slice of a universal Mach-O file.
struct SliceReport {
  std::string machine;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  int bits = 0;
  std::string byteOrder;
};

struct ScanReport {
  std::uint64_t size = 0;
  std::string format;                      // "PE32", "ELF64", "Mach-O", ... or "plain data"
  std::optional<std::string> machine;      // None for plain data
  std::optional<int> bits;
  std::optional<std::string> byteOrder;    // "little" or "big"
  std::optional<std::uint64_t> imageBase;  // None for plain data
  std::vector<SectionReport> sections;
  std::vector<SliceReport> slices;         // universal Mach-O files only
  ScanEnd end = ScanEnd::Complete;
  std::vector<GroupReport> groups;  // by name; per group its little-endian entry first
  std::vector<HitReport> hits;      // with hits asked for: every hit of every group found
};

// How a scan of a named file went before any report exists.
enum class FileScan {
  Scanned,     // `report` holds the result
  CannotOpen,  // the file cannot be opened or mapped, is empty, or is 4 GiB or more
  TooShort,    // it has 1 to 3 bytes
  Changed,     // it was cut while it was read, so the hits are not the file's
};

// Scans `view` (at least 4 bytes) against `ordered` (not changed meanwhile), judging
// the hits by `plan`, made from `ordered` (asked for once the scan is done, so that one
// being made alongside has the scan's time). Throws std::bad_alloc when the report
// itself cannot be built.
ScanReport ScanView(const OrderedStore& ordered, PlanAhead& plan, std::span<const std::uint8_t> view, bool withHits);

// Maps the file at `path` read-only, scans it as ScanView does and unmaps it.
FileScan ScanFile(const OrderedStore& ordered, PlanAhead& plan, const char* path, bool withHits, ScanReport& report);

}  // namespace vantorel::python
