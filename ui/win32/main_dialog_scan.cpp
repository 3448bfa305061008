// The dialog's half of a scan and of the result views: StartScan puts the session's
// checks and start into the controls, ShowSummary ends the scan and fills the summary,
// OnListDoubleClick switches between the summary and one group's hits. The rows come
// from scan/result_views.h, sorted there by name or offset (CompareTextOrder, which is
// lstrcmpA here); the list is virtual and asks for the texts it shows.
#include "ui/win32/main_dialog.h"

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "resources/resource_ids.h"
#include "scan/result_views.h"
#include "ui/outcome_messages.h"
#include "ui/result_columns.h"
#include "ui/win32/dialog_texts.h"

namespace vantorel {

void MainDialog::StartScan() {
  // A typed path longer than the field would be cut and might name another file:
  // refuse it as a file that cannot be loaded, as the entry point does.
  if (GetWindowTextLengthA(pathEdit.hwnd) >= kPathField) {
    ErrorBoxFor(kMsgFileLoadError);
    return;
  }
  GetWindowTextA(pathEdit.hwnd, context.scanPath, kPathField);
  const ScanStart begun = scan.Begin(context.scanPath);
  if (begun == ScanStart::Busy) return;  // Scan is disabled while a scan runs
  if (begun != ScanStart::Ready) {
    ErrorBoxFor(MessageFor(begun));
    return;
  }
  EnableControl(IDC_SCAN, false);
  SendDlgItemMessageA(hwnd, IDC_PROGRESS, PBM_SETPOS, 0, 0);
  resultList.ClearAll();
  notices.Attach(hwnd);
  if (!scan.StartWorker(context.store, notices)) {
    // No thread: the session has closed the file again; back to idle, and the user
    // hears that the file could not be scanned.
    EnableControl(IDC_SCAN, true);
    ErrorBoxFor(kMsgFileLoadError);
  }
}

void MainDialog::ShowSummary() {
  const bool scanEnded = scan.scanning();
  if (scanEnded) scan.Finish();
  // The scan is over whatever the summary costs: Scan works again, the hits are ours.
  EnableControl(IDC_SCAN, true);
  detailShown = 0;
  FillSummary();
  if (!scanEnded) return;
  FocusListIfFocusLost();
  if (scan.outcome() == ScanOutcome::OutOfMemory) ErrorBox(kScanStoppedEarlyText);
}

void MainDialog::FillSummary() {
  std::vector<SummaryRow> rows = SummaryRows(context.store, scan.hits());
  SortRowsLikeList(rows);
  resultList.ClearAll();
  for (const ColumnSpec& column : SummaryColumns()) resultList.AddColumn(column.header.c_str(), column.width);
  resultList.ShowSummaryRows(std::move(rows));
}

// The focused Scan button was disabled for the scan, which leaves the focus nowhere and
// Tab dead; the list that now holds the results takes it. A dialog in the background
// is left alone: it gets its focus back when it is activated.
void MainDialog::FocusListIfFocusLost() {
  if (GetActiveWindow() != hwnd) return;
  HWND focus = GetFocus();
  if (focus != nullptr && IsWindowEnabled(focus) && IsWindowVisible(focus)) return;
  SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(resultList.hwnd), TRUE);
}

void MainDialog::OnNotify(WPARAM wParam, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr || header->hwndFrom != resultList.hwnd) return;
  switch (header->code) {
    case LVN_GETDISPINFOA:
      resultList.OnGetDisplayInfo(*reinterpret_cast<NMLVDISPINFOA*>(lParam));
      break;
    case LVN_ODFINDITEMA:
      SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, resultList.FindRow(*reinterpret_cast<const NMLVFINDITEMA*>(lParam)));
      break;
    case LVN_ODFINDITEMW:  // some list views ask in UTF-16 whatever their parent's format
      SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, resultList.FindRow(*reinterpret_cast<const NMLVFINDITEMW*>(lParam)));
      break;
    case static_cast<UINT>(NM_DBLCLK):
      OnListDoubleClick(wParam, lParam);
      break;
    default:
      break;
  }
}

void MainDialog::OnListDoubleClick(WPARAM, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Only the list view sends NM_DBLCLK with an NMITEMACTIVATE behind it.
  if (header == nullptr || header->code != static_cast<UINT>(NM_DBLCLK) || header->hwndFrom != resultList.hwnd)
    return;
  const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;

  ShowControl(IDC_PROGRESS, detailShown != 0);
  ShowControl(IDC_STATUS_FIELD, detailShown == 0);
  if (scan.scanning()) return;  // the hits are the worker's until WM_SCAN_DONE
  if (detailShown != 0) {
    ShowSummary();
    return;
  }

  // A click on no row names no group, even when a group is named "".
  if (row < 0 || row >= resultList.RowCount()) {
    statusField.SetText("");
    return;
  }
  std::vector<char> name(static_cast<std::size_t>(context.store.maxGroupNameLen()) + 1);
  resultList.GetCellText(name.data(), static_cast<int>(name.size()), row);
  statusField.SetText(name.data());
  const int group = context.store.FindGroup(name.data());
  if (group < 0) return;

  // Built before the summary goes, so that running out of memory here leaves it shown.
  DetailView view(context.store, scan.hits(), static_cast<std::uint16_t>(group), scan.sectionMap());
  resultList.ClearAll();
  for (const ColumnSpec& column : DetailColumns(view.pe())) resultList.AddColumn(column.header.c_str(), column.width);
  resultList.ShowDetailView(std::move(view));
  detailShown = 1;
}

void MainDialog::RecoverFromOutOfMemory() noexcept {
  resultList.ClearAll();
  detailShown = 0;
  if (scan.hasWorker()) return;  // the summary comes with the worker's WM_SCAN_DONE
  // A scan the session began but no worker took up would refuse every next one.
  scan.Finish();
  EnableControl(IDC_SCAN, true);
  try {
    FillSummary();
  } catch (...) {
    resultList.ClearAll();
  }
}

}  // namespace vantorel
