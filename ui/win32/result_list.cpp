/*
 * Feeds a virtual list view from one of two row stores, the summary or the detail view, with a
 * flag telling which is current. Showing a view empties both stores, moves the new rows in and
 * only then tells the control how many there are. The control asks back for texts through
 * OnGetDisplayInfo, which takes them from CellText. Typed searches walk the summary's texts but
 * compute the answer for the detail view from its sorted offsets.
 */
#include "ui/win32/result_list.h"

#include <cstring>
#include <utility>

namespace vantorel {

namespace {

// A header without items paints nothing, not even its background, so the last view's
// column titles would stay on screen over an empty list: the list hides its header
// while it has no columns.
void ShowHeader(HWND list, bool shown) {
  const LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
  const LONG_PTR wanted = shown ? style & ~static_cast<LONG_PTR>(LVS_NOCOLUMNHEADER) : style | LVS_NOCOLUMNHEADER;
  if (wanted == style) return;
  SetWindowLongPtrA(list, GWL_STYLE, wanted);
  InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

LRESULT ResultList::AddColumn(const char* header, int width) {
  if (columnCount == 0) ShowHeader(hwnd, true);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = width;
  // The structure's text pointer is not const because it also serves queries; an insert only reads
  // it.
  column.pszText = const_cast<char*>(header);
  const LRESULT result =
      SendMessageA(hwnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(columnCount), reinterpret_cast<LPARAM>(&column));
  ++columnCount;
  return result;
}

void ResultList::ShowSummaryRows(std::vector<SummaryRow> rows) {
  DeleteAllRows();
  summary_ = std::move(rows);
  detailShown_ = false;
  // Comes last, since the control may ask for cells as soon as it has a count, and CellText needs
  // the rows and the flag in place.
  SetRowCount(summary_.size());
}

void ResultList::ShowDetailView(DetailView view) {
  DeleteAllRows();
  detail_ = std::move(view);
  detailShown_ = true;
  SetRowCount(detail_.size());
}

void ResultList::SetRowCount(std::size_t count) {
  SendMessageA(hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ResultList::DeleteAllRows() {
  // The control's count drops to 0 before the rows are freed, so it has no row left to ask about.
  SendMessageA(hwnd, LVM_SETITEMCOUNT, 0, 0);
  SendMessageA(hwnd, LVM_DELETEALLITEMS, 0, 0);
  // Swapped out rather than cleared, so that the memory goes back at once.
  std::vector<SummaryRow>().swap(summary_);
  detail_ = DetailView();
  detailShown_ = false;
}

void ResultList::DeleteAllColumns() {
  columnCount = 0;
  // A window that is gone answers 0 as well, so this loop always ends.
  while (SendMessageA(hwnd, LVM_DELETECOLUMN, 0, 0) != 0) {
  }
  ShowHeader(hwnd, false);
}

void ResultList::ClearAll() {
  DeleteAllRows();
  DeleteAllColumns();
}

int ResultList::RowCount() const {
  return static_cast<int>(detailShown_ ? detail_.size() : summary_.size());
}

// The text makes a round trip: the control gets the message and asks its parent for the cell.
// Emptying the buffer first leaves an empty text if nothing answers.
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

std::string ResultList::CellText(int row, int column) const {
  // RowCount follows the current view, so the index is valid for whichever store is read below.
  if (row < 0 || row >= RowCount() || column < 0) return {};
  const auto index = static_cast<std::size_t>(row);
  if (!detailShown_) {
    if (column == 0) return summary_[index].name;
    if (column == 1) return summary_[index].percent;
    return {};
  }
  if (column == 0) return detail_.OffsetText(index);
  // Builds the whole row for one cell; column 0 was answered above without that cost.
  std::vector<std::string> cells = detail_.Row(index).Cells(detail_.pe());
  if (static_cast<std::size_t>(column) >= cells.size()) return {};
  return std::move(cells[static_cast<std::size_t>(column)]);
}

void ResultList::OnGetDisplayInfo(NMLVDISPINFOA& info) const {
  LVITEMA& item = info.item;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const std::string text = CellText(item.iItem, item.iSubItem);
  // One byte is kept for the NUL: a buffer of 80 takes at most 79 bytes of text, and a longer one
  // is cut.
  const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
  const std::size_t length = text.size() < room ? text.size() : room;
  std::memcpy(item.pszText, text.data(), length);
  item.pszText[length] = '\0';
}

int ResultList::FindRow(const NMLVFINDITEMA& find) const {
  const int count = RowCount();
  if ((find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || find.lvfi.psz == nullptr || count == 0) return -1;
  const bool prefix = (find.lvfi.flags & LVFI_PARTIAL) != 0;
  const std::size_t length = std::strlen(find.lvfi.psz);
  const int start = find.iStart >= 0 && find.iStart < count ? find.iStart : 0;
  if (detailShown_) return FindOffsetRow(find.lvfi.psz, length, prefix, start, (find.lvfi.flags & LVFI_WRAP) != 0);
  for (int k = 0; k < count; ++k) {
    // With 5 rows and start 3 the order is 3, 4, 0, 1, 2; without LVFI_WRAP the check at the
    // loop's end stops after row 4.
    const int row = (start + k) % count;
    const std::string text = CellText(row, 0);
    const bool fits = prefix ? text.size() >= length : text.size() == length;
    if (fits && CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(),
                                                static_cast<int>(length), find.lvfi.psz,
                                                static_cast<int>(length)) == CSTR_EQUAL)
      return row;
    if ((find.lvfi.flags & LVFI_WRAP) == 0 && start + k + 1 >= count) break;
  }
  return -1;
}

int ResultList::FindRow(const NMLVFINDITEMW& find) const {
  NMLVFINDITEMA narrow{};
  narrow.hdr = find.hdr;
  narrow.iStart = find.iStart;
  narrow.lvfi.flags = find.lvfi.flags;
  narrow.lvfi.lParam = find.lvfi.lParam;
  narrow.lvfi.pt = find.lvfi.pt;
  narrow.lvfi.vkDirection = find.lvfi.vkDirection;
  std::string text;
  if (find.lvfi.psz != nullptr) {
    const int size = WideCharToMultiByte(CP_ACP, 0, find.lvfi.psz, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return -1;
    // The size counts the NUL, because the input length was given as -1. The string is declared
    // outside this block because the narrow structure points into it until the search returns.
    text.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, find.lvfi.psz, -1, text.data(), size, nullptr, nullptr);
    narrow.lvfi.psz = text.c_str();
  }
  return FindRow(narrow);
}

// The detail view's first column is "%08lX" of offsets in ascending order, so the rows
// a typed text begins are one run of offsets, found by halving instead of a text made
// for each of millions of rows.
int ResultList::FindOffsetRow(const char* text, std::size_t length, bool prefix, int start, bool wrap) const {
  // An offset has eight digits, so a longer text matches nothing and a whole match needs exactly
  // eight.
  if (length > 8 || (!prefix && length != 8)) return -1;
  std::uint64_t digits = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return -1;
    digits = digits * 16 + static_cast<std::uint64_t>(digit);
  }
  // The typed digits are the high ones: "4A" gives shift 24 and the range 4A000000 to 4B000000. An
  // empty prefix gives shift 32 and covers every 32-bit offset. The upper bound can reach
  // 100000000 hexadecimal, hence the 64-bit arithmetic.
  const unsigned shift = static_cast<unsigned>(4 * (8 - length));
  const auto [begin, end] = detail_.RowsOfOffsets(digits << shift, (digits + 1) << shift);
  const auto at = static_cast<std::size_t>(start);
  if (begin == end) return -1;
  // Inside the run the start row itself matches; before it, the run's first row is next; past it,
  // only wrapping leads back there.
  if (at >= begin && at < end) return start;
  if (at < begin || wrap) return static_cast<int>(begin);
  return -1;
}

}  // namespace vantorel
