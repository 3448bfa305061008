// The GUI benchmark: how long the real program takes to show a detail view of many hits
// and to go back to the summary, and how long it leaves a message unanswered meanwhile.
//   vantorel-gui-bench.exe PROGRAM [HITS ...]
// For each count (default 2909, 200000, 1000000 and 10485760) it writes, in a folder of
// its own under %TEMP%, a database of one group "Big" holding 0x44332211 beside a copy
// of PROGRAM, and a file of that value repeated HITS times; starts the copy on the file,
// waits for the summary, then double-clicks the first row as the mouse does
// (WM_LBUTTONDBLCLK to the list view) and times until the list holds the detail view and
// has painted it (RDW_UPDATENOW); then the same for the way back. Another thread sends
// WM_NULL to the dialog all along and keeps the longest wait for an answer. Prints one
// Markdown table row per count; 0 when every step finished.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "store/constant_store.h"
#include "ui/message_table.h"
#include "vantorel_version.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kValue = 0x44332211;
constexpr DWORD kStepTimeoutMs = 600000;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool WritePatternFile(const std::string& path, std::uint32_t hits) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<std::uint32_t> chunk(1u << 16, kValue);  // little-endian on every Windows target
  bool ok = true;
  for (std::uint32_t written = 0; ok && written < hits;) {
    const std::uint32_t count = hits - written < chunk.size() ? hits - written : static_cast<std::uint32_t>(chunk.size());
    DWORD done = 0;
    ok = WriteFile(file, chunk.data(), count * 4, &done, nullptr) != FALSE && done == count * 4;
    written += count;
  }
  return CloseHandle(file) != FALSE && ok;
}

bool WriteDatabase(const std::string& path) {
  vantorel::ConstantStore store;
  const int group = store.AppendGroup("Big");
  const int description = store.FindOrAppendDescription("pattern");
  if (group < 0 || description < 0) return false;
  if (!store.AddValue(kValue, static_cast<std::uint16_t>(group), static_cast<std::uint16_t>(description)))
    return false;
  store.SortValues();
  return store.Save(path.c_str()) == vantorel::kStatusOk;
}

// Sends WM_NULL to the dialog, one message after the other, and keeps the longest wait.
class Prober {
 public:
  explicit Prober(HWND dialog) : dialog_(dialog) {
    thread_ = CreateThread(nullptr, 0, &Prober::Main, this, 0, nullptr);
  }
  ~Prober() { Stop(); }
  Prober(const Prober&) = delete;
  Prober& operator=(const Prober&) = delete;
  // The longest wait; -1 when the thread could not be started.
  double Stop() {
    if (thread_ == nullptr) return -1;
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    return longestMs_;
  }

 private:
  static DWORD WINAPI Main(void* self) {
    static_cast<Prober*>(self)->Run();
    return 0;
  }
  void Run() {
    while (!stop_) {
      const Clock::time_point start = Clock::now();
      DWORD_PTR ignored = 0;
      SendMessageTimeoutA(dialog_, WM_NULL, 0, 0, SMTO_NORMAL, kStepTimeoutMs, &ignored);
      const double waited = MillisecondsSince(start);
      if (waited > longestMs_) longestMs_ = waited;
      Sleep(1);
    }
  }

  HWND dialog_;
  std::atomic<bool> stop_{false};
  double longestMs_ = 0;
  HANDLE thread_ = nullptr;
};

LRESULT Ask(HWND window, UINT message) {
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutA(window, message, 0, 0, SMTO_NORMAL, kStepTimeoutMs, &answer) == 0) return -1;
  return static_cast<LRESULT>(answer);
}

struct ListState {
  LRESULT columns;
  LRESULT rows;
};

ListState StateOf(HWND list) {
  HWND header = reinterpret_cast<HWND>(Ask(list, LVM_GETHEADER));
  return {header == nullptr ? -1 : Ask(header, HDM_GETITEMCOUNT), Ask(list, LVM_GETITEMCOUNT)};
}

bool WaitFor(HWND list, ListState wanted, DWORD timeoutMs) {
  const Clock::time_point start = Clock::now();
  while (MillisecondsSince(start) < timeoutMs) {
    const ListState now = StateOf(list);
    if (now.columns == wanted.columns && now.rows == wanted.rows) return true;
    Sleep(1);
  }
  return false;
}

struct Step {
  double shownMs = -1;
  double longestWaitMs = -1;
};

// A double-click on the first row, as the list view receives it from the mouse; then
// waits for `wanted` and for the list to have painted it.
Step DoubleClickAndWait(HWND dialog, HWND list, ListState wanted) {
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(Ask(list, LVM_GETHEADER)), &header);
  const int y = static_cast<int>(header.bottom - header.top) + 4;
  Prober prober(dialog);
  Step step;
  const Clock::time_point start = Clock::now();
  PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(12, y));
  if (WaitFor(list, wanted, kStepTimeoutMs)) {
    RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW);
    step.shownMs = MillisecondsSince(start);
  }
  step.longestWaitMs = prober.Stop();
  return step;
}

HWND WaitForSummary(DWORD timeoutMs) {
  const Clock::time_point start = Clock::now();
  while (MillisecondsSince(start) < timeoutMs) {
    HWND dialog = FindWindowA("#32770", "Vantorel v" VANTOREL_VERSION);
    if (dialog != nullptr && IsWindowEnabled(GetDlgItem(dialog, IDC_SCAN))) {
      HWND list = GetDlgItem(dialog, IDC_RESULT_LIST);
      if (StateOf(list).columns == 2 && StateOf(list).rows == 1) return dialog;
    }
    Sleep(10);
  }
  return nullptr;
}

bool RunCase(const std::string& program, const std::string& folder, std::uint32_t hits) {
  const std::string file = folder + "\\pattern.bin";
  if (!WritePatternFile(file, hits)) {
    std::fprintf(stderr, "gui bench: cannot write %s\n", file.c_str());
    return false;
  }
  std::string commandLine = "\"" + program + "\" \"" + file + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "gui bench: cannot start %s\n", program.c_str());
    return false;
  }
  CloseHandle(process.hThread);
  const Clock::time_point started = Clock::now();
  bool ok = false;
  if (HWND dialog = WaitForSummary(kStepTimeoutMs)) {
    const double scanMs = MillisecondsSince(started);
    HWND list = GetDlgItem(dialog, IDC_RESULT_LIST);
    const Step detail = DoubleClickAndWait(dialog, list, {3, static_cast<LRESULT>(hits)});
    const Step back = detail.shownMs >= 0 ? DoubleClickAndWait(dialog, list, {2, 1}) : Step{};
    std::printf("| %lu | %.0f | %.0f | %.0f | %.0f | %.0f |\n", static_cast<unsigned long>(hits), scanMs,
                detail.shownMs, detail.longestWaitMs, back.shownMs, back.longestWaitMs);
    std::fflush(stdout);
    ok = detail.shownMs >= 0 && back.shownMs >= 0;
    PostMessageA(dialog, WM_CLOSE, 0, 0);
  } else {
    std::fprintf(stderr, "gui bench: no summary of %lu hits came\n", static_cast<unsigned long>(hits));
  }
  if (WaitForSingleObject(process.hProcess, kStepTimeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    ok = false;
  }
  CloseHandle(process.hProcess);
  DeleteFileA(file.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vantorel-gui-bench.exe PROGRAM [HITS ...]\n");
    return 2;
  }
  std::vector<std::uint32_t> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
  if (counts.empty()) counts = {2909, 200000, 1000000, 10485760};

  char temp[MAX_PATH] = {};
  if (GetTempPathA(MAX_PATH, temp) == 0) return 1;
  const std::string folder = std::string(temp) + "vantorel-gui-bench-" + std::to_string(GetCurrentProcessId());
  const std::string program = folder + "\\vantorel.exe";
  const std::string database = folder + "\\vantorel.mvt";
  if (!CreateDirectoryA(folder.c_str(), nullptr) || !CopyFileA(argv[1], program.c_str(), FALSE) ||
      !WriteDatabase(database)) {
    std::fprintf(stderr, "gui bench: cannot set up %s\n", folder.c_str());
    return 1;
  }
  std::printf("| hits | scan to summary, ms | detail view shown, ms | longest WM_NULL wait, ms | "
              "summary again, ms | longest WM_NULL wait, ms |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  bool ok = true;
  for (std::uint32_t hits : counts) ok = RunCase(program, folder, hits) && ok;
  DeleteFileA(program.c_str());
  DeleteFileA(database.c_str());
  RemoveDirectoryA(folder.c_str());
  return ok ? 0 : 1;
}
