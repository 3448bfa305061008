#include "ui/result_columns.h"

#include "ui/message_table.h"

namespace vantorel {
namespace {

// Column headers in code page 1251: "Секция", "Значение", "Описание".
constexpr const char kSectionHeader[] = "\xD1\xE5\xEA\xF6\xE8\xFF";
constexpr const char kValueHeader[] = "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5";
constexpr const char kDescriptionHeader[] = "\xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5";

}  // namespace

std::vector<ColumnSpec> SummaryColumns() {
  return {{Messages()[kMsgGroupNameHeader], 370}, {Messages()[kMsgPercentHeader], 60}};
}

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
