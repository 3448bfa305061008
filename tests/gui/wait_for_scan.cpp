// Waits, in the same Wine session, for the program's dialog to be up and idle (its Scan
// button enabled) and, when asked, for the list to show a finished scan's summary;
// then has the dialog paint itself. scripts/screenshot uses the first form; the build's
// tests use the second, which also starts the program and ends it:
//   wait_for_scan.exe SECONDS [summary]
//   wait_for_scan.exe --run SECONDS PROGRAM FILE
// The second starts PROGRAM with FILE, waits for the summary, fails on any error box,
// checks that the list has one row per group of the group-count field, closes the
// dialog with WM_CLOSE and returns the program's exit status. 0 when all went well.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/resource_ids.h"
#include "vantorel_version.h"

namespace {

// The dialog carries the title "Vantorel v" and the version, and the template's class;
// error boxes carry message 0, "Vantorel - ошибка" in code page 1251.
HWND FindProgramDialog() { return FindWindowA("#32770", "Vantorel v" VANTOREL_VERSION); }
HWND FindErrorBox() { return FindWindowA("#32770", "Vantorel - \xEE\xF8\xE8\xE1\xEA\xE0"); }

bool Ready(HWND dialog, bool wantSummary) {
  if (!IsWindowVisible(dialog) || !IsWindowEnabled(GetDlgItem(dialog, IDC_SCAN))) return false;
  if (!wantSummary) return true;
  HWND header = reinterpret_cast<HWND>(SendMessageA(GetDlgItem(dialog, IDC_RESULT_LIST), LVM_GETHEADER, 0, 0));
  return header != nullptr && SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) > 0;
}

bool DeadlinePassed(DWORD deadline) { return static_cast<LONG>(deadline - GetTickCount()) <= 0; }

// The ready dialog, or nullptr when the deadline passed or an error box came up.
HWND WaitUntilReady(DWORD seconds, bool wantSummary) {
  const DWORD deadline = GetTickCount() + seconds * 1000;
  while (!DeadlinePassed(deadline)) {
    if (HWND box = FindErrorBox()) {
      char text[256] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      std::fprintf(stderr, "wait_for_scan: an error box came up: %s\n", text);
      return nullptr;
    }
    HWND dialog = FindProgramDialog();
    if (dialog != nullptr && Ready(dialog, wantSummary)) {
      // Paint now, so the screen holds the finished state when it is captured.
      RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return dialog;
    }
    Sleep(50);
  }
  std::fprintf(stderr, "wait_for_scan: the dialog did not become ready in %lu s\n", static_cast<unsigned long>(seconds));
  return nullptr;
}

int RunAndCheck(DWORD seconds, const char* program, const char* file) {
  std::string commandLine = std::string("\"") + program + "\" \"" + file + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "wait_for_scan: cannot start %s\n", program);
    return 1;
  }
  CloseHandle(process.hThread);
  int result = 1;
  if (HWND dialog = WaitUntilReady(seconds, true)) {
    char count[32] = {};
    GetDlgItemTextA(dialog, IDC_GROUP_COUNT, count, sizeof count);
    const long groups = std::strtol(count, nullptr, 10);
    const LRESULT rows = SendMessageA(GetDlgItem(dialog, IDC_RESULT_LIST), LVM_GETITEMCOUNT, 0, 0);
    if (groups > 0 && rows == groups) {
      result = 0;
    } else {
      std::fprintf(stderr, "wait_for_scan: %ld groups counted, %ld rows listed\n", groups, static_cast<long>(rows));
    }
    PostMessageA(dialog, WM_CLOSE, 0, 0);
  } else {
    TerminateProcess(process.hProcess, 1);  // the failure is reported already
  }
  if (WaitForSingleObject(process.hProcess, seconds * 1000) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "wait_for_scan: the program did not end\n");
    TerminateProcess(process.hProcess, 1);
    result = 1;
  } else {
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    if (status != 0) {
      std::fprintf(stderr, "wait_for_scan: the program returned %lu\n", static_cast<unsigned long>(status));
      result = 1;
    }
  }
  CloseHandle(process.hProcess);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--run") == 0)
    return RunAndCheck(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), argv[3], argv[4]);
  const DWORD seconds = argc > 1 ? static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)) : 60;
  const bool wantSummary = argc > 2 && std::strcmp(argv[2], "summary") == 0;
  return WaitUntilReady(seconds, wantSummary) != nullptr ? 0 : 1;
}
