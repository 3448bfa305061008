// ResultList: the result list view (control 1015, a virtual list) and the rows it
// shows, the summary or one group's detail view. The list keeps no texts of its own:
// it asks for each cell it paints or is asked for (LVN_GETDISPINFOA, which the dialog
// hands to CellText), so a view of any size is one LVM_SETITEMCOUNT. Does not own the
// window. Dialog thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "scan/result_views.h"

namespace vantorel {

class ResultList {
 public:
  HWND hwnd = nullptr;
  int columnCount = 0;  // columns inserted since the last DeleteAllColumns

  // Inserts a column (text and width only) at index columnCount, which grows by one
  // whether or not the insert succeeds, and shows the header. Returns the list view's
  // answer.
  LRESULT AddColumn(const char* header, int width);
  // Shows these rows, already in the list's order, in place of any others.
  void ShowSummaryRows(std::vector<SummaryRow> rows);
  void ShowDetailView(DetailView view);
  // No rows (the memory of the last view is released).
  void DeleteAllRows();
  // Deletes column 0 until the list view refuses, and hides the header, which would
  // otherwise keep the old titles on screen.
  void DeleteAllColumns();
  void ClearAll();
  int RowCount() const;
  // Copies at most size - 1 bytes of the first-column text of the row at `row` and a
  // NUL, as LVM_GETITEMTEXTA gives it; an empty text when there is no such row.
  void GetCellText(char* buffer, int size, int row) const;
  // The text of a cell; empty for a row or column that is not shown.
  std::string CellText(int row, int column) const;
  // LVN_GETDISPINFOA: copies the asked-for cell's text into the list's buffer.
  void OnGetDisplayInfo(NMLVDISPINFOA& info) const;
  // LVN_ODFINDITEMA (typing in the list): the first row at or after the start, going
  // round, whose first column begins with the typed text, letter case aside; -1 when
  // there is none.
  int FindRow(const NMLVFINDITEMA& find) const;
  // The same for a text in UTF-16, taken in the program's code page.
  int FindRow(const NMLVFINDITEMW& find) const;

 private:
  void SetRowCount(std::size_t count);
  // FindRow in the detail view: `text` (length bytes) as a whole offset or its first
  // hexadecimal digits, letter case aside.
  int FindOffsetRow(const char* text, std::size_t length, bool prefix, int start, bool wrap) const;

  std::vector<SummaryRow> summary_;
  DetailView detail_;
  bool detailShown_ = false;
};

}  // namespace vantorel
