// The dialog's half of a scan and of the result views: StartScan puts the session's
// checks and start into the controls, ShowSummary ends the scan and fills the summary,
// OnListDoubleClick switches between the summary and one group's hits. The rows come
// from scan/result_views.h; the list view sorts them with CompareRows.
#include "ui/win32/main_dialog.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "scan/result_views.h"
#include "ui/outcome_messages.h"
#include "ui/result_columns.h"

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
  context.scanView = scan.view().data();
  context.scanSize = scan.size();
  EnableControl(IDC_SCAN, false);
  SendDlgItemMessageA(hwnd, IDC_PROGRESS, PBM_SETPOS, 0, 0);
  scanning = 1;
  resultList.ClearAll();
  notices.Attach(hwnd);
  if (!scan.StartWorker(context.store, notices)) {
    // No thread: the session has closed the file again; back to idle, and the user
    // hears that the file could not be scanned.
    scanning = 0;
    EnableControl(IDC_SCAN, true);
    ErrorBoxFor(kMsgFileLoadError);
  }
}

void MainDialog::ShowSummary() {
  if (scanning != 0) scan.Finish();
  resultList.ClearAll();
  for (const ColumnSpec& column : SummaryColumns()) resultList.AddColumn(column.header.c_str(), column.width);
  for (const SummaryRow& row : SummaryRows(context.store, scan.hits())) {
    const std::string cells[] = {row.name, row.percent};
    resultList.AddRow(cells);
  }
  EnableControl(IDC_SCAN, true);
  detailShown = 0;
  scanning = 0;
  resultList.Sort(&MainDialog::CompareRows);
}

void MainDialog::OnListDoubleClick(WPARAM, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Only the list view sends NM_DBLCLK with an NMITEMACTIVATE behind it.
  if (header == nullptr || header->code != static_cast<UINT>(NM_DBLCLK) || header->hwndFrom != resultList.hwnd)
    return;
  const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;

  ShowControl(IDC_PROGRESS, detailShown != 0);
  ShowControl(IDC_STATUS_FIELD, detailShown == 0);
  if (scanning != 0) return;  // the hits are the worker's until WM_SCAN_DONE
  if (detailShown != 0) {
    ShowSummary();
    return;
  }

  std::vector<char> name(static_cast<std::size_t>(context.store.maxGroupNameLen()) + 1);
  resultList.GetCellText(name.data(), static_cast<int>(name.size()), row);
  statusField.SetText(name.data());
  const int group = context.store.FindGroup(name.data());
  if (group < 0) return;

  const bool pe = scan.sectionMap().isPeImage != 0;
  resultList.ClearAll();
  for (const ColumnSpec& column : DetailColumns(pe)) resultList.AddColumn(column.header.c_str(), column.width);
  for (const DetailRow& hit :
       DetailRows(context.store, scan.hits(), static_cast<std::uint16_t>(group), scan.sectionMap()))
    resultList.AddRow(hit.Cells(pe));
  detailShown = 1;
  resultList.Sort(&MainDialog::CompareRows);
}

int CALLBACK MainDialog::CompareRows(LPARAM first, LPARAM second, LPARAM list) {
  const auto* rows = reinterpret_cast<const ResultList*>(list);
  return lstrcmpA(rows->FirstColumnOf(first), rows->FirstColumnOf(second));
}

}  // namespace vantorel
