// The dialog under hostile use: a file that another handle holds open for writing,
// paths of exactly 259 and 260 bytes (typed, given to the dialog's context as the entry
// point gives it, and given to the real program on its command line), and a scan
// worker that cannot be started.
#include "tests/gui/gui_fixtures.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/fault_injection.h"
#include "ui/win32/startup.h"

namespace vantorel::gui_testing {
namespace {

using Cells = std::vector<std::string>;

const std::vector<GroupSpec> kGroups = {
    {"Alpha", {{"first", {0xA0000001, 0xA0000002}}}},
    {"Beta", {{"second", {0xB0000001, 0xB0000002}}}},
};
// What the two files below give.
const std::vector<Cells> kAlphaSummary = {{"Alpha", "50.00%"}, {"Beta", "0.00%"}};
const std::vector<Cells> kBetaSummary = {{"Alpha", "0.00%"}, {"Beta", "100.00%"}};
const testing::Bytes kAlphaBytes = FileWithValues(64, {{8, 0xA0000001}});
const testing::Bytes kBetaBytes = FileWithValues(64, {{4, 0xB0000001}, {40, 0xB0000002}});

class HostileUse : public DialogTest {
 protected:
  void SetUp() override { WriteDatabase(DatabasePath(), kGroups); }

  std::vector<Cells> Rows() const { return host().Rows(); }
  std::string WriteScratch(const std::string& name, const testing::Bytes& bytes) {
    const std::string path = ScratchPath(name);
    testing::WriteFileBytes(path, bytes);
    return path;
  }
  // Exactly one box came up: the error box of `message`, owned by the dialog.
  void ExpectOneErrorBox(int message) const {
    ASSERT_EQ(catcher_.boxes().size(), 1u);
    const CaughtBox& box = catcher_.boxes()[0];
    EXPECT_EQ(box.text, Message(message));
    EXPECT_EQ(box.caption, Message(kMsgErrorCaption));
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(box.owner, host().hwnd());
  }
  void ExpectIdle() {
    EXPECT_FALSE(dialog().scan.scanning());
    EXPECT_TRUE(dialog().scan.view().empty());
    EXPECT_TRUE(host().Enabled(IDC_SCAN));
  }
  void PressScanOn(const std::string& path) {
    SetWindowTextA(host().Control(IDC_PATH_EDIT), path.c_str());
    host().Press(IDC_SCAN);
    PumpPending();
  }
};

// A handle on a file that stays open while it lives.
class HeldFile {
 public:
  HeldFile(const std::string& path, DWORD access, DWORD sharing)
      : handle_(CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() { Release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (held()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

TEST_F(HostileUse, AFileHeldOpenForWritingIsRefusedAndTheDialogStaysUsable) {
  struct Case {
    const char* name;
    DWORD sharing;  // what the writer lets others do
  };
  for (const Case& c : {Case{"no sharing", 0}, Case{"sharing writes only", FILE_SHARE_WRITE}}) {
    SCOPED_TRACE(c.name);
    Open();
    ScanFile(WriteScratch("earlier.bin", kAlphaBytes));
    const std::string held = WriteScratch("held.bin", kBetaBytes);
    catcher_.Clear();

    HeldFile writer(held, GENERIC_WRITE, c.sharing);
    ASSERT_TRUE(writer.held());
    PressScanOn(held);
    ExpectOneErrorBox(kMsgFileLoadError);
    ExpectIdle();
    EXPECT_EQ(Rows(), kAlphaSummary);
    // The store still holds the earlier scan's hits, not an empty or partial scan.
    host().DoubleClickRow(0);
    EXPECT_EQ(Rows(), (std::vector<Cells>{{"00000008", "A0000001", "first"}}));
    host().DoubleClickRow(-1);

    // The same file scans once the writer lets go: the refusal was the writer's doing,
    // and the refused scan left nothing half-started behind.
    writer.Release();
    catcher_.Clear();
    ScanFile(held);
    EXPECT_TRUE(catcher_.boxes().empty());
    EXPECT_EQ(Rows(), kBetaSummary);
  }
}

// Files whose full paths are exactly 259 and 260 bytes, in a deep folder; the longer
// one is the shorter one's path with one more letter, so a path cut to the field would
// name the 259-byte file and scan it.
struct PathsAtTheLimit {
  std::string fits;
  std::string tooLong;
};

PathsAtTheLimit MakePathsAtTheLimit(const std::string& scratchFolder) {
  const std::string folder = scratchFolder + "\\" + std::string(120, 'd') + "\\" + std::string(40, 'e');
  std::filesystem::create_directories(folder);
  const std::string stem = folder + "\\";
  PathsAtTheLimit paths;
  if (stem.size() >= kPathField - 1) return paths;  // a temp folder this deep leaves no room
  paths.fits = stem + std::string(kPathField - 1 - stem.size(), 'f');
  paths.tooLong = paths.fits + "f";
  testing::WriteFileBytes(paths.fits, kAlphaBytes);
  testing::WriteFileBytes(paths.tooLong, kBetaBytes);
  return paths;
}

TEST_F(HostileUse, PathsOf259BytesAreScannedAndOf260BytesRefusedWithoutWritingPastTheField) {
  const PathsAtTheLimit paths = MakePathsAtTheLimit(ScratchPath("deep"));
  ASSERT_EQ(paths.fits.size(), 259u);
  ASSERT_EQ(paths.tooLong.size(), 260u);
  // Both are real files, so a refusal is the dialog's and not the file system's.
  ASSERT_EQ(testing::ReadFileBytes(paths.fits), kAlphaBytes);
  ASSERT_EQ(testing::ReadFileBytes(paths.tooLong), kBetaBytes);

  struct Case {
    const char* name;
    bool typed;  // typed into the path edit; otherwise the first argument
    const std::string& path;
    bool scanned;
  };
  const Case cases[] = {
      {"typed, 259 bytes", true, paths.fits, true},
      {"typed, 260 bytes", true, paths.tooLong, false},
      {"argument, 259 bytes", false, paths.fits, true},
      {"argument, 260 bytes", false, paths.tooLong, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    catcher_.Clear();
    if (c.typed) {
      Open();
      SetWindowTextA(host().Control(IDC_PATH_EDIT), c.path.c_str());
      host().Press(IDC_SCAN);
    } else {
      // The entry point's copy of the first argument; the database path, the field
      // right after scanPath, is already in place and shows any write past it.
      Open("", [&](AppContext& context) { context.scanPathRefused = !CopyIntoField(c.path, context.scanPath); });
    }
    ASSERT_TRUE(PumpUntil([&] { return !catcher_.boxes().empty() || !host().ColumnHeaders().empty(); }));
    ASSERT_TRUE(host().WaitForScanEnd());
    PumpPending();

    EXPECT_EQ(std::string(context().databasePath), DatabasePath());
    EXPECT_EQ(host().Text(IDC_GROUP_COUNT), "2");
    ExpectIdle();
    if (c.scanned) {
      EXPECT_TRUE(catcher_.boxes().empty());
      EXPECT_EQ(std::string(context().scanPath), c.path);
      EXPECT_EQ(Rows(), kAlphaSummary);
    } else {
      ExpectOneErrorBox(kMsgFileLoadError);
      EXPECT_TRUE(host().ColumnHeaders().empty());
      EXPECT_NE(std::string(context().scanPath), paths.fits);
      if (!c.typed) {
        EXPECT_EQ(host().Text(IDC_PATH_EDIT), "");
      }
    }
  }
}

// The real program, started with one argument, and its windows found by its process.
class RunningProgram {
 public:
  explicit RunningProgram(const std::string& argument) {
    std::string commandLine = "\"" + program_ + "\" \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
      process_ = {};
      return;
    }
    CloseHandle(process_.hThread);
    process_.hThread = nullptr;
  }
  ~RunningProgram() {
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return process_.hProcess != nullptr; }
  // The program's main dialog, and a box of its with the error caption, once they exist.
  HWND Dialog() const { return Find().dialog; }
  HWND ErrorBox() const { return Find().errorBox; }

  // WM_CLOSE as the frame's close button sends it; the exit status, or -1 when the
  // program did not end in time.
  int Close() {
    PostMessageA(Dialog(), WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) return -1;
    DWORD status = 1;
    GetExitCodeProcess(process_.hProcess, &status);
    return static_cast<int>(status);
  }

 private:
  struct Windows {
    DWORD processId;
    const char* errorCaption;
    HWND dialog = nullptr;
    HWND errorBox = nullptr;
  };
  static BOOL CALLBACK Visit(HWND window, LPARAM raw) {
    auto& found = *reinterpret_cast<Windows*>(raw);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char kind[16] = {};
    GetClassNameA(window, kind, sizeof kind);
    if (owner != found.processId || std::strcmp(kind, "#32770") != 0) return TRUE;
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (GetDlgItem(window, IDC_RESULT_LIST) != nullptr)
      found.dialog = window;
    else if (std::strcmp(caption, found.errorCaption) == 0)
      found.errorBox = window;
    return TRUE;
  }
  Windows Find() const {
    const std::string caption = Message(kMsgErrorCaption);
    Windows found{process_.dwProcessId, caption.c_str()};
    EnumWindows(&RunningProgram::Visit, reinterpret_cast<LPARAM>(&found));
    return found;
  }

  std::string program_ = VANTOREL_PROGRAM_PATH;
  PROCESS_INFORMATION process_{};
};

// WM_GETTEXT itself: GetWindowTextA does not ask a window of another process.
std::string TextOf(HWND window) {
  char text[512] = {};
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

std::string BoxText(HWND box) {
  char text[256] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // a message box's text control
  return text;
}

LRESULT HeaderCount(HWND dialog) {
  HWND header = reinterpret_cast<HWND>(SendMessageA(GetDlgItem(dialog, IDC_RESULT_LIST), LVM_GETHEADER, 0, 0));
  return header != nullptr ? SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) : 0;
}

// The same limit through the real entry point: the C runtime's splitting of the command
// line, WinMain's copy into the field and the dialog's start.
TEST(HostileProgramStart, A259BytePathArgumentIsScannedAndA260ByteOneRefused) {
  testing::TempDir dir;
  const PathsAtTheLimit paths = MakePathsAtTheLimit(dir.Path("deep"));
  ASSERT_EQ(paths.tooLong.size(), 260u);
  ASSERT_EQ(testing::ReadFileBytes(paths.tooLong), kBetaBytes);
  {
    SCOPED_TRACE("259 bytes");
    RunningProgram program(paths.fits);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(PumpUntil([&] {
      HWND dialog = program.Dialog();
      return program.ErrorBox() != nullptr ||
             (dialog != nullptr && IsWindowEnabled(GetDlgItem(dialog, IDC_SCAN)) && HeaderCount(dialog) > 0);
    }));
    ASSERT_EQ(program.ErrorBox(), nullptr) << BoxText(program.ErrorBox());
    HWND dialog = program.Dialog();
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_PATH_EDIT)), paths.fits);
    // One summary row per group of the shipped database.
    const long groups = std::strtol(TextOf(GetDlgItem(dialog, IDC_GROUP_COUNT)).c_str(), nullptr, 10);
    EXPECT_GT(groups, 0);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, IDC_RESULT_LIST), LVM_GETITEMCOUNT, 0, 0), groups);
    EXPECT_EQ(program.Close(), 0);
  }
  {
    SCOPED_TRACE("260 bytes");
    RunningProgram program(paths.tooLong);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(PumpUntil([&] {
      HWND dialog = program.Dialog();
      return program.ErrorBox() != nullptr || (dialog != nullptr && HeaderCount(dialog) > 0);
    }));
    HWND box = program.ErrorBox();
    ASSERT_NE(box, nullptr) << "the program scanned " << TextOf(GetDlgItem(program.Dialog(), IDC_PATH_EDIT));
    EXPECT_EQ(BoxText(box), Message(kMsgFileLoadError));
    EXPECT_EQ(GetWindow(box, GW_OWNER), program.Dialog());
    // The dialog put its path into the edit before the box; a cut path would show here.
    EXPECT_EQ(TextOf(GetDlgItem(program.Dialog(), IDC_PATH_EDIT)), "");
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    ASSERT_TRUE(PumpUntil([&] { return program.ErrorBox() == nullptr && IsWindowVisible(program.Dialog()); }));
    HWND dialog = program.Dialog();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SCAN)));
    EXPECT_EQ(HeaderCount(dialog), 0);
    EXPECT_EQ(program.Close(), 0);
  }
}

// Arms a fault for one test and disarms every fault when it ends, failed or not.
class ArmedFault {
 public:
  ArmedFault(FaultPoint point, int n) { ArmFault(point, n); }
  ~ArmedFault() { DisarmFaults(); }
  ArmedFault(const ArmedFault&) = delete;
  ArmedFault& operator=(const ArmedFault&) = delete;
};

TEST_F(HostileUse, AWorkerThatCannotStartLeavesTheDialogIdleWithTheFileClosed) {
  Open();
  ScanFile(WriteScratch("earlier.bin", kAlphaBytes));
  const std::string file = WriteScratch("no-thread.bin", kBetaBytes);
  catcher_.Clear();
  {
    ArmedFault noThread(FaultPoint::ThreadStart, 1);
    PressScanOn(file);
  }

  ExpectOneErrorBox(kMsgFileLoadError);
  ExpectIdle();
  // The file is no longer open: it can be deleted at once.
  EXPECT_NE(DeleteFileA(file.c_str()), FALSE) << GetLastError();

  // Idle for real: the next scan starts, runs and shows its summary.
  catcher_.Clear();
  testing::WriteFileBytes(file, kBetaBytes);
  ScanFile(file);
  EXPECT_TRUE(catcher_.boxes().empty());
  EXPECT_EQ(Rows(), kBetaSummary);
}

}  // namespace
}  // namespace vantorel::gui_testing
