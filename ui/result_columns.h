// The list view's columns for the two result views: header text (code page 1251) and
// width in pixels, in display order.
#pragma once

#include <string>
#include <vector>

namespace vantorel {

struct ColumnSpec {
  std::string header;  // code page 1251
  int width;           // pixels
};

// "Название группы" 370 and "%" 60 (messages 22 and 23).
std::vector<ColumnSpec> SummaryColumns();
// "Offset" 75, for PE images "RVA" 85 and "Секция" 80, then "Значение" 80 and
// "Описание" 120.
std::vector<ColumnSpec> DetailColumns(bool pe);

}  // namespace vantorel
