// ResultList: the wrapper over the result list view (control 1015) through which the
// summary and detail views add columns and rows, read cells and sort. It keeps each
// row's first-column text by insertion number, so the sort's comparison finds a row's
// text without searching the control. Does not own the window. Dialog thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <span>
#include <string>
#include <vector>

namespace vantorel {

class ResultList {
 public:
  HWND hwnd = nullptr;
  int columnCount = 0;  // columns inserted since the last DeleteAllColumns
  int rowCount = 0;     // rows inserted since the last DeleteAllRows; the next lParam

  // Inserts a column (text and width only) at index columnCount, which grows by one
  // whether or not the insert succeeds. Returns the list view's answer.
  LRESULT AddColumn(const char* header, int width);
  // Inserts a row at index rowCount with lParam rowCount: the first text as the item,
  // the others as sub-items 1, 2, ... Summary rows have 2 texts, detail rows 3 or 5.
  void AddRow(std::span<const std::string> texts);
  void DeleteAllRows();
  // Deletes column 0 until the list view refuses.
  void DeleteAllColumns();
  void ClearAll();
  // Copies at most size - 1 bytes of the first-column text of the row at `row` (its
  // current position) and a NUL; an empty text when there is no such row.
  void GetCellText(char* buffer, int size, int row) const;
  // LVM_SORTITEMS with `compare`; the list's own address is the extra argument, which
  // is how the comparison reaches FirstColumnOf.
  void Sort(PFNLVCOMPARE compare);
  // The first-column text of the row whose lParam is `rowParam`; "" for an unknown one.
  const char* FirstColumnOf(LPARAM rowParam) const;

 private:
  std::vector<std::string> firstColumns_;
};

}  // namespace vantorel
