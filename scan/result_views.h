// The two result views as plain rows: the summary (one row per group with its
// percentage) and the detail of one group (one row per hit), and the list view's
// order (the column headers are the dialog's: ui/result_columns.h). Texts are code page 1251; the raw numbers sit
// beside them for other front ends. Pure functions of the store, a scan's hits and the
// section map; call them on the store's thread while no scan runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/scan_hits.h"
#include "scan/section_map.h"
#include "store/constant_store.h"

namespace vantorel {

struct SummaryRow {
  std::uint16_t group = 0;
  std::string name;
  std::uint32_t found = 0;  // distinct values of the group with at least one hit
  std::uint32_t total = 0;  // the group's references (a value listed twice counts twice)
  std::string percent;      // "33.33%"
};

// found × 100 ÷ total in double precision, integer part and hundredths each truncated:
// "14.28" for 1 of 7, "2.39" for 3 of 125, "0.00" when total is 0. No percent sign.
std::string FormatPercentNumber(std::uint32_t found, std::uint32_t total);
// The same with the percent sign, as the summary shows it: "14.28%".
std::string FormatPercent(std::uint32_t found, std::uint32_t total);

// One row per group in the store's order (sort them with SortRowsLikeList), `found`
// counted from `hits`. Totals come from perGroupTotals; a store whose totals were never
// computed is counted afresh.
std::vector<SummaryRow> SummaryRows(const ConstantStore& store, const ScanHits& hits);

struct DetailRow {
  std::uint32_t entry = 0;
  std::uint32_t offset = 0;
  std::uint32_t value = 0;
  std::uint64_t address = 0;  // 0 when the file is plain or no section holds the offset
  int section = -1;           // index into the section map, or -1
  std::string offsetText;     // "%08lX"
  std::string addressText;    // ".%08lX" (more digits above 32 bits), or empty
  std::string sectionText;    // up to 8 characters, or empty
  std::string valueText;      // "%08lX"
  std::string description;    // of the entry's first reference to the group

  // The cells in column order: 5 texts for a PE image, else 3.
  std::vector<std::string> Cells(bool pe) const;
};

// Every hit of `group`: entries in the store's order (ascending value), each entry's hits
// highest offset first, as the list receives them before it is sorted. Addresses and
// sections are filled only when `map` is a PE image. Empty for a group index that does
// not exist or a group without hits.
std::vector<DetailRow> DetailRows(const ConstantStore& store, const ScanHits& hits, std::uint16_t group,
                                  const SectionMap& map);

// 8 upper-case hexadecimal digits with leading zeros.
std::string FormatHex8(std::uint32_t value);

// Reorders rows as the list view's sort leaves them: ascending by first-column text
// (the group name, or the offset text) in CompareTextOrder's order. Only texts equal
// but for soft hyphens (two groups of one name) can tie; such rows keep their order.
void SortRowsLikeList(std::vector<SummaryRow>& rows);
void SortRowsLikeList(std::vector<DetailRow>& rows);

}  // namespace vantorel
