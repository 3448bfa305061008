// The two result views as plain rows: the summary (one row per group with its
// percentage) and the detail of one group (one row per hit), and the list view's
// order (the column headers are the dialog's: ui/result_columns.h). Texts are code page 1251; the raw numbers sit
// beside them for other front ends. Pure functions of the store, a scan's hits and the
// section map; call them on the store's thread while no scan runs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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

// 8 upper-case hexadecimal digits with leading zeros.
std::string FormatHex8(std::uint32_t value);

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

// The detail view of one group as the list shows it, sorted, with its rows made only
// when asked for: 8 bytes a hit, so a view of millions of hits fits a 32-bit process.
// It keeps copies of what its rows show (values, descriptions, the section map), so
// it stays true after the store, the hits or the map change. Building it throws std::bad_alloc
// when memory runs out.
class DetailView {
 public:
  DetailView() = default;
  // Every hit of `group` (none for a group index that does not exist), in the order
  // SortRowsLikeList gives DetailRows: by offset text, which for 8 hexadecimal digits
  // is by offset.
  DetailView(const ConstantStore& store, const ScanHits& hits, std::uint16_t group, const SectionMap& map);

  std::size_t size() const { return hits_.size(); }
  bool pe() const { return map_.isPeImage != 0; }
  // Row i (i < size()), its texts made now.
  DetailRow Row(std::size_t i) const;
  // The first-column text of row i: its offset, "%08lX".
  std::string OffsetText(std::size_t i) const { return FormatHex8(hits_[i].offset); }
  // The rows whose offsets lie in [first, last), as [begin, end) row indexes; rows are
  // in offset order, so they are one run.
  std::pair<std::size_t, std::size_t> RowsOfOffsets(std::uint64_t first, std::uint64_t last) const;

 private:
  struct Value {
    std::uint32_t entry;
    std::uint32_t value;
    std::string description;
  };
  struct Hit {
    std::uint32_t offset;
    std::uint32_t value;  // index into values_
  };
  std::vector<Value> values_;
  std::vector<Hit> hits_;
  SectionMap map_;

  friend std::vector<DetailRow> DetailRows(const ConstantStore&, const ScanHits&, std::uint16_t, const SectionMap&);
};

// Reorders rows as the list view's sort leaves them: ascending by first-column text
// (the group name, or the offset text) in CompareTextOrder's order. Only texts equal
// but for soft hyphens (two groups of one name) can tie; such rows keep their order.
void SortRowsLikeList(std::vector<SummaryRow>& rows);
void SortRowsLikeList(std::vector<DetailRow>& rows);

}  // namespace vantorel
