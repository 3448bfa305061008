// MainDialog: the state of the program's one dialog and its operations, which call the
// portable core and copy its results into the controls. Dialog thread only; the one
// other thread is a scan's worker, which reads the store and sends to the progress bar
// until WM_SCAN_DONE has been handled.
#pragma once

#include <windows.h>

#include <cstdint>

#include "scan/scan_session.h"
#include "ui/win32/app_context.h"
#include "ui/win32/control_handle.h"
#include "ui/win32/font_handle.h"
#include "ui/win32/progress_notices.h"
#include "ui/win32/result_list.h"

namespace vantorel {

class MainDialog {
 public:
  explicit MainDialog(AppContext& appContext) : context(appContext) {}
  MainDialog(const MainDialog&) = delete;
  MainDialog& operator=(const MainDialog&) = delete;
  // The scan session's destruction waits for a worker and closes the scanned file;
  // Close has already waited for any scan, so nothing blocks here.
  ~MainDialog() = default;

  HWND hwnd = nullptr;
  AppContext& context;
  // Tested for zero only: add-group mode sets all bits, leaving it complements them.
  std::int32_t addGroupMode = 0;
  std::int32_t detailShown = 0; // 1 while the list shows one group's hits
  ResultList resultList;
  ControlHandle definitionEdit;
  ControlHandle statusField;
  ControlHandle groupCountField;
  ControlHandle pathEdit;
  FontHandle editorFont;
  // The scanned file's mapping (open only during a scan) and the section map of the
  // last scanned file live in the session.
  ScanSession scan;
  ControlHandle groupCombo;
  ProgressNotices notices;

  // WM_INITDIALOG's own part: controls, list styles, hidden controls, the editor font,
  // the database load and its error box, the group count, the button texts and the
  // scan of a command-line file (posted, so it starts once the dialog runs its loop).
  void InitDialog();
  // The control id is LOWORD(wParam), the notification code HIWORD(wParam).
  void OnCommand(WPARAM wParam, LPARAM lParam);
  // The open-file dialog into scanPath and the path edit; a cancel empties both.
  void ChooseFile();
  void ReleaseFont();
  // WM_CLOSE: lets a running scan finish first (see Close in main_dialog.cpp), then
  // ReleaseFont and EndDialog with 0.
  void Close();

  // Scan lifecycle and result views (main_dialog_scan.cpp).
  void StartScan();
  // WM_SCAN_DONE, and the way back from a detail view: ends a running scan, then
  // shows the summary sorted by name. After a scan the keyboard focus goes to the list
  // if it was lost, and a scan that ran out of hit memory is reported as partial.
  void ShowSummary();
  // WM_NOTIFY from the result list: cell texts, typing in the list, double-clicks.
  void OnNotify(WPARAM wParam, LPARAM lParam);
  void OnListDoubleClick(WPARAM wParam, LPARAM lParam);
  // After memory ran out in a handler: the list shows the summary again (or nothing,
  // when even that does not fit) and a scan that was not started is undone.
  void RecoverFromOutOfMemory() noexcept;

  // Group entry and listing (main_dialog_groups.cpp).
  void CommitGroup();
  void RenderGroup();

  // A modal box owned by the dialog: text, caption message 0, the error icon.
  void ErrorBox(const char* text) const;
  void ErrorBoxFor(int message) const { ErrorBox(context.Text(message)); }

 private:
  void EnterAddGroupMode();
  void LeaveAddGroupMode();
  void ShowControl(int id, bool shown) const;
  void EnableControl(int id, bool enabled) const;
  void WaitForScanToEnd();
  void FillSummary();
  void FocusListIfFocusLost();

  bool closing_ = false;
};

}  // namespace vantorel
