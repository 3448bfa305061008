// The labels an export puts into a disassembler: one at each table found, named after
// its group and block ("SHA_256_round_constants_K"), with a comment giving the group,
// the byte order, how many of its values the table holds and, for a finding, its
// chance. Tables come from the findings (each occurrence judged present) or, from a
// scan without findings, as spots the caller picks. A table whose first byte has no
// load address (outside every section, or in one not loaded) gets no label and is
// counted instead. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exports/label_script.h"
#include "formats/address_map.h"
#include "scan/findings.h"

namespace vantorel {

// One table to label, its texts in code page 1251 as the database holds them.
struct TableSpot {
  std::string group;
  std::string block;  // the description of its first value's block; may be empty
  ByteOrder order = ByteOrder::Little;
  std::uint64_t offset = 0;  // of its first byte in the file
  std::uint64_t size = 4;    // bytes it spans
  std::uint32_t values = 0;  // distinct values of the group in it
  std::uint32_t total = 0;   // the group's values
  std::string chance;        // FormatChance's text, or empty when not judged by chance
};

// Every occurrence judged present (chance below finding_thresholds::kPresentChance) of
// every finding that is present, in the findings' order; `groupNames` is indexed by
// FindingInput::group.
std::vector<TableSpot> PresentTables(std::span<const GroupFinding> findings,
                                     std::span<const std::string> groupNames);

// The labels of `spots` at their addresses in `map`, one an address: of spots that
// start at the same address the one holding the larger share of its group names the
// label and the others are named in its comment. `unplaced` counts the spots that have
// no address.
std::vector<Label> TableLabels(std::span<const TableSpot> spots, const AddressMap& map, std::size_t& unplaced);

}  // namespace vantorel
