// Adds a group through the dialog of an unpacked release and checks that it survives a
// restart, driving the program from outside as a user would, in the same Wine session:
//   add_group_through_dialog.exe SECONDS PROGRAM
// Starts PROGRAM, enters the add mode, types a definition of a group named by the
// clock, presses Add, expects the "saved" box and closes the program; starts it again
// and expects one group more in the group count and the new name in the group list.
// 0 when all went well; otherwise the step that failed is on standard error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "resources/resource_ids.h"
#include "vantorel_version.h"

namespace {

const char kTitle[] = "Vantorel v" VANTOREL_VERSION;
// Message 4, the caption of the box that says the database was saved, and message 3,
// its text; message 0, the caption of every error box, in code page 1251.
const char kSavedCaption[] = "Vantorel";
const char kSavedText[] = "MVT \xF4\xE0\xE9\xEB \xF1\xEE\xF5\xF0\xE0\xED\xE5\xED";
const char kErrorCaption[] = "Vantorel - \xEE\xF8\xE8\xE1\xEA\xE0";

bool DeadlinePassed(DWORD deadline) { return static_cast<LONG>(deadline - GetTickCount()) <= 0; }

bool Fail(const char* what) {
  std::fprintf(stderr, "add_group_through_dialog: %s\n", what);
  return false;
}

// Polls `ready` every 50 ms until it holds, an error box comes up or `seconds` pass.
template <typename Ready>
bool WaitFor(DWORD seconds, const char* what, Ready ready) {
  const DWORD deadline = GetTickCount() + seconds * 1000;
  while (!DeadlinePassed(deadline)) {
    if (HWND box = FindWindowA("#32770", kErrorCaption)) {
      char text[256] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      std::fprintf(stderr, "add_group_through_dialog: an error box came up: %s\n", text);
      return false;
    }
    if (ready()) return true;
    Sleep(50);
  }
  std::fprintf(stderr, "add_group_through_dialog: timed out waiting for %s\n", what);
  return false;
}

// WM_GETTEXT, which reaches a control of another process (GetWindowText would only read
// the caption the system keeps for it).
std::string Text(HWND window) {
  char text[512] = {};
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

class Program {
 public:
  ~Program() {
    if (process_.hProcess != nullptr) {
      TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hProcess);
    }
  }

  // Starts `path` and waits for its dialog to be up and idle.
  bool Start(const char* path, DWORD seconds) {
    std::string commandLine = std::string("\"") + path + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_)) {
      return Fail("cannot start the program");
    }
    CloseHandle(process_.hThread);
    return WaitFor(seconds, "the dialog", [&] {
      dialog_ = FindWindowA("#32770", kTitle);
      return dialog_ != nullptr && IsWindowVisible(dialog_) && IsWindowEnabled(Control(IDC_SCAN));
    });
  }

  HWND Control(int id) const { return GetDlgItem(dialog_, id); }
  long GroupCount() const { return std::strtol(Text(Control(IDC_GROUP_COUNT)).c_str(), nullptr, 10); }

  // Presses Add, which enters the add mode (the group list fills) or commits the text.
  void PressAdd() const {
    PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(IDC_ADD_GROUP, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(IDC_ADD_GROUP)));
  }
  bool EnterAddMode(DWORD seconds) const {
    PressAdd();
    return WaitFor(seconds, "the add mode", [&] { return SendMessageA(Control(IDC_GROUP_COMBO), CB_GETCOUNT, 0, 0) > 0; });
  }
  // CB_FINDSTRINGEXACT carries the name into the program's process; Wine hands
  // CB_GETLBTEXT's answer back across processes cut to its first character.
  bool Lists(const std::string& name) const {
    return SendMessageA(Control(IDC_GROUP_COMBO), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(name.c_str())) != CB_ERR;
  }

  // Closes the dialog as its close box does and waits for a clean exit.
  bool Close(DWORD seconds) {
    PostMessageA(dialog_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, seconds * 1000) != WAIT_OBJECT_0) return Fail("the program did not end");
    DWORD status = 1;
    GetExitCodeProcess(process_.hProcess, &status);
    CloseHandle(process_.hProcess);
    process_.hProcess = nullptr;
    return status == 0 || Fail("the program returned an error status");
  }

 private:
  PROCESS_INFORMATION process_{};
  HWND dialog_ = nullptr;
};

bool AddAndRestart(DWORD seconds, const char* path) {
  const std::string name = "Release check " + std::to_string(GetTickCount());
  const std::string definition = "name = \"" + name + "\"\r\ncalc = { 0BADF00D 0DEFACED 1337C0DE }\r\n";
  long before = 0;
  {
    Program program;
    if (!program.Start(path, seconds)) return false;
    before = program.GroupCount();
    if (before <= 0) return Fail("the dialog shows no groups");
    if (!program.EnterAddMode(seconds)) return false;
    SendMessageA(program.Control(IDC_DEFINITION_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(definition.c_str()));
    program.PressAdd();
    HWND box = nullptr;
    if (!WaitFor(seconds, "the saved box", [&] { return (box = FindWindowA("#32770", kSavedCaption)) != nullptr; }))
      return false;
    char text[256] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    if (std::string(text) != kSavedText) return Fail("the box after Add does not say the database was saved");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (!WaitFor(seconds, "the saved box to close", [&] { return !IsWindow(box); })) return false;
    if (!program.Close(seconds)) return false;
  }
  Program program;
  if (!program.Start(path, seconds)) return false;
  if (program.GroupCount() != before + 1) return Fail("after a restart the group count is not one more");
  if (!program.EnterAddMode(seconds)) return false;
  if (!program.Lists(name)) return Fail("after a restart the group list lacks the new group");
  return program.Close(seconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: add_group_through_dialog SECONDS PROGRAM\n", stderr);
    return 2;
  }
  return AddAndRestart(static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)), argv[2]) ? 0 : 1;
}
