/*
 * Builds the column headers and widths for a summary list and a detail list, taking texts from the
 * message table or from constants here.
 */
#include "ui/result_columns.h"

#include "platform/cp1251.h"
#include "ui/message_table.h"

namespace vantorel {
namespace {

// Column headers, stored in code page 1251.
constexpr const char* kSectionHeader = "Секция"_cp1251;
constexpr const char* kValueHeader = "Значение"_cp1251;
constexpr const char* kDescriptionHeader = "Описание"_cp1251;

}  // namespace

std::vector<ColumnSpec> SummaryColumns() {
  return {{Messages()[kMsgGroupNameHeader], 370}, {Messages()[kMsgPercentHeader], 60}};
}

// With pe set, two columns go in after the offset, so the value column moves from index 1 to 3 and
// the description from 2 to 4.
std::vector<ColumnSpec> DetailColumns(bool pe) {
  std::vector<ColumnSpec> columns{{"Offset", 75}};
  if (pe) {
    columns.push_back({"RVA", 85});
    columns.push_back({kSectionHeader, 80});
  }
  columns.push_back({kValueHeader, 80});
  columns.push_back({kDescriptionHeader, 120});
  return columns;
}

}  // namespace vantorel
