#include "ui/win32/progress_notices.h"

#include <commctrl.h>

#include "resources/resource_ids.h"

namespace vantorel {

void ProgressNotices::Attach(HWND dialog) {
  dialog_ = dialog;
  progressBar_ = GetDlgItem(dialog, IDC_PROGRESS);
}

void ProgressNotices::ProgressStep() { SendMessageA(progressBar_, PBM_STEPIT, 0, 0); }

void ProgressNotices::FullPosition() { SendMessageA(progressBar_, PBM_SETPOS, 100, 0); }

void ProgressNotices::Finished() {
  // The scan ends only when this message arrives, so it must not be lost to a full
  // queue (10,000 messages): retry while the dialog exists.
  while (!PostMessageA(dialog_, WM_SCAN_DONE, 0, 0) && IsWindow(dialog_)) Sleep(10);
}

}  // namespace vantorel
