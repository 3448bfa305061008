// The "groups" array of vantorel scan's JSON object (docs/json.md): one object per group
// and byte order with hits, and one for each group without any (in the first order
// read), with the verdict and the occurrences. Pure formatting of findings already
// built; any thread.
#pragma once

#include "cli/findings_text.h"
#include "cli/json_writer.h"

namespace vantorel::cli {

// The version of the scan object's layout, written as its "version".
inline constexpr int kScanJsonVersion = 2;

// Writes the key "groups" and its array, groups in the list's order (by name), each
// group's little-endian object before its big-endian one.
void AppendFindingsJson(const FindingsReportInput& input, JsonWriter& json);

// The object of source group `group` read in `order` for a file without hits of it.
void WriteEmptyGroupJson(const OrderedStore& ordered, std::uint16_t group, ByteOrder order, JsonWriter& json);

}  // namespace vantorel::cli
