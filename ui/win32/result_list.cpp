#include "ui/win32/result_list.h"

namespace vantorel {

LRESULT ResultList::AddColumn(const char* header, int width) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = width;
  column.pszText = const_cast<char*>(header);
  const LRESULT result =
      SendMessageA(hwnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(columnCount), reinterpret_cast<LPARAM>(&column));
  ++columnCount;
  return result;
}

void ResultList::AddRow(std::span<const std::string> texts) {
  if (texts.empty()) return;
  const int index = rowCount;
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = index;
  item.iSubItem = 0;
  item.pszText = const_cast<char*>(texts[0].c_str());
  item.lParam = index;
  SendMessageA(hwnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  ++rowCount;
  firstColumns_.push_back(texts[0]);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    LVITEMA cell{};
    cell.mask = LVIF_TEXT;
    cell.iItem = index;
    cell.iSubItem = static_cast<int>(i);
    cell.pszText = const_cast<char*>(texts[i].c_str());
    SendMessageA(hwnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&cell));
  }
}

void ResultList::DeleteAllRows() {
  rowCount = 0;
  firstColumns_.clear();
  SendMessageA(hwnd, LVM_DELETEALLITEMS, 0, 0);
}

void ResultList::DeleteAllColumns() {
  columnCount = 0;
  // A window that is gone answers 0 as well, so this loop always ends.
  while (SendMessageA(hwnd, LVM_DELETECOLUMN, 0, 0) != 0) {
  }
}

void ResultList::ClearAll() {
  DeleteAllRows();
  DeleteAllColumns();
}

void ResultList::GetCellText(char* buffer, int size, int row) const {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  if (row < 0) return;
  LVITEMA item{};
  item.iSubItem = 0;
  item.pszText = buffer;
  item.cchTextMax = size;
  SendMessageA(hwnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  buffer[size - 1] = '\0';
}

void ResultList::Sort(PFNLVCOMPARE compare) {
  SendMessageA(hwnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(compare));
}

const char* ResultList::FirstColumnOf(LPARAM rowParam) const {
  if (rowParam < 0 || static_cast<std::size_t>(rowParam) >= firstColumns_.size()) return "";
  return firstColumns_[static_cast<std::size_t>(rowParam)].c_str();
}

}  // namespace vantorel
