// The scan engine's notices as the dialog receives them: progress steps and the full
// position are sent (synchronously) to the progress bar, control 1016; the finished
// notice is posted to the dialog as WM_SCAN_DONE. Called on the scan's worker thread;
// Attach runs on the dialog thread before the worker starts.
#pragma once

#include <windows.h>

#include "scan/scan_engine.h"

namespace vantorel {

// The private message of the end of a scan: wParam 0, lParam 0.
inline constexpr UINT WM_SCAN_DONE = WM_USER + 160;

class ProgressNotices final : public ScanNotices {
 public:
  // Finds the dialog's progress bar once, as the worker would at its start.
  void Attach(HWND dialog);

  void ProgressStep() override;
  void FullPosition() override;
  void Finished() override;

 private:
  HWND dialog_ = nullptr;
  HWND progressBar_ = nullptr;
};

}  // namespace vantorel
