// vantorel scan's default report of one file: the groups judged present with where
// their tables lie and how likely chance is to have put them there, the groups present
// only through values of others, and one line counting the groups seen by chance (each
// listed with --all). Pure formatting of findings already built; any thread.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/report_groups.h"
#include "scan/findings.h"
#include "scan/findings_orders.h"
#include "formats/address_map.h"

namespace vantorel::cli {

struct FindingsReportInput {
  const OrderedStore& ordered;  // its source names the groups
  const AddressMap& map;  // where the file's bytes are loaded
  const std::vector<GroupFinding>& findings;
  const ReportGroups& groups;  // of `ordered`
  int wanted = -1;  // the group --group names, or -1
};

// The findings in display order: groups by name as the list sorts them, little-endian
// before big-endian. Only the wanted group's when one is named.
std::vector<const GroupFinding*> FindingsInDisplayOrder(const FindingsReportInput& input);

// Appends the report's lines after the format line (which the caller writes).
void AppendFindingsText(const Options& options, const FindingsReportInput& input, std::string& out);

// "0x" and 8 upper-case hexadecimal digits.
std::string HexOffset(std::uint32_t offset);

// The name of the finding's group (code page 1251), followed by " [big]" or " [little]"
// when `markOrder`.
std::string FindingName(const FindingsReportInput& input, const GroupFinding& finding, bool markOrder);

}  // namespace vantorel::cli
