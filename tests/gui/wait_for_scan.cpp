// Helper of scripts/screenshot: waits, in the same Wine session, until the program's
// dialog is up and idle (its Scan button enabled) and, when asked, until the list shows
// a finished scan's summary (it has columns); then has the dialog paint itself. Exits
// 0 when that state came within the deadline, 1 otherwise. Usage:
//   wait_for_scan.exe SECONDS [summary]
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/resource_ids.h"

namespace {

// The dialog carries the title "Vantorel v1.0" and the template's class.
HWND FindProgramDialog() { return FindWindowA("#32770", "Vantorel v1.0"); }

bool Ready(HWND dialog, bool wantSummary) {
  if (!IsWindowVisible(dialog) || !IsWindowEnabled(GetDlgItem(dialog, IDC_SCAN))) return false;
  if (!wantSummary) return true;
  HWND header = reinterpret_cast<HWND>(SendMessageA(GetDlgItem(dialog, IDC_RESULT_LIST), LVM_GETHEADER, 0, 0));
  return header != nullptr && SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const DWORD seconds = argc > 1 ? static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)) : 60;
  const bool wantSummary = argc > 2 && std::strcmp(argv[2], "summary") == 0;
  const DWORD deadline = GetTickCount() + seconds * 1000;
  while (static_cast<LONG>(deadline - GetTickCount()) > 0) {
    HWND dialog = FindProgramDialog();
    if (dialog != nullptr && Ready(dialog, wantSummary)) {
      // Paint now, so the screen holds the finished state when it is captured.
      RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return 0;
    }
    Sleep(100);
  }
  std::fprintf(stderr, "wait_for_scan: the dialog did not become ready in %lu s\n", static_cast<unsigned long>(seconds));
  return 1;
}
