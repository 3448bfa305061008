/*
 * Drives the main dialog from the test's thread with the messages a user's actions would produce,
 * and reads results back out of its controls. Waiting means pumping: PumpUntil dispatches messages
 * between checks of a condition, and PumpPending, Close and WaitForScanEnd build on it. BoxCatcher
 * hooks window activation on the same thread, so a box opened inside a Press is recorded and
 * answered while that call is still running. DialogHost needs a successful Open before its control
 * calls mean anything.
 */
#include "tests/gui/gui_harness.h"

#include <commctrl.h>

#include "resources/resource_ids.h"
#include "ui/win32/main_dialog_proc.h"

namespace vantorel::gui_testing {
namespace {

constexpr UINT kMarker = WM_APP + 77;
bool markerSeen = false;

LRESULT CALLBACK MarkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMarker) {
    markerSeen = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window for the marker, so that any loop that dispatches (a message
// box's included) lets the marker be seen.
HWND MarkerWindow() {
  // Created on first use and then kept; posted markers go to the queue of the thread that made it,
  // so that thread must also do the pumping.
  static HWND window = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = MarkerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VantorelTestMarker";
    RegisterClassA(&windowClass);
    return CreateWindowA("VantorelTestMarker", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
  }();
  return window;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  // Cuts the terminator and any surplus, since the reported length may exceed what is copied:
  // length 5 allocates 6 bytes, and 5 copied leaves 5.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (done()) return true;
    // Unsigned subtraction survives the tick counter's wrap: start 0xFFFFFFF0 and now 0x10 give 32
    // ms.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    // Sleeps at most 50 ms, so a condition that changes without a message is still noticed; with
    // 20 ms left it sleeps 20.
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs - elapsed < 50 ? timeoutMs - elapsed : 50, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

void PumpPending() {
  // Must be reset before the post, or the marker of an earlier call would end the wait at once.
  markerSeen = false;
  PostMessageA(MarkerWindow(), kMarker, 0, 0);
  PumpUntil([] { return markerSeen; }, 10000);
}

BoxCatcher* BoxCatcher::active_ = nullptr;

BoxCatcher::BoxCatcher() : previous_(active_) {
  active_ = this;
  hook_ = SetWindowsHookExA(WH_CBT, &BoxCatcher::Hook, nullptr, GetCurrentThreadId());
}

BoxCatcher::~BoxCatcher() {
  // Catchers must end in the reverse order of their creation, since each one restores the catcher
  // it replaced.
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  active_ = previous_;
}

LRESULT CALLBACK BoxCatcher::Hook(int code, WPARAM wParam, LPARAM lParam) {
  // A box is caught when it is activated: its controls and texts are in place by then.
  if (code == HCBT_ACTIVATE && active_ != nullptr) {
    HWND window = reinterpret_cast<HWND>(wParam);
    // The main dialog shares this window class with the boxes; its result list tells it apart and
    // keeps it from being closed.
    if (ClassOf(window) == "#32770" && GetDlgItem(window, IDC_RESULT_LIST) == nullptr) active_->Catch(window);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void BoxCatcher::Catch(HWND box) {
  // A box can be activated again (another window took the focus for a moment); a
  // second record of the same box would read as a second box.
  if (GetPropA(box, "VantorelCaught") != nullptr) return;
  // The mark also covers nested catchers: each has its own hook, so one activation can reach the
  // active catcher twice.
  SetPropA(box, "VantorelCaught", reinterpret_cast<HANDLE>(1));
  CaughtBox caught;
  caught.caption = WindowText(box);
  caught.owner = GetWindow(box, GW_OWNER);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string kind = ClassOf(child);
    if (kind == "ComboBox" || kind == "ComboBoxEx32" || kind == "SysListView32") caught.isFileDialog = true;
    if (kind != "Static") continue;
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      // The box is not visible yet when it is activated; the icon is already set.
      if (SendMessageA(child, STM_GETICON, 0, 0) != 0) caught.hasIcon = true;
    } else if (caught.text.empty()) {
      caught.text = WindowText(child);
    }
  }
  // Chosen before the record is moved into boxes_, after which its fields must not be read.
  const int button = caught.isFileDialog ? IDCANCEL : IDOK;
  boxes_.push_back(std::move(caught));
  // Posted, not sent: the box is still being activated inside the hook, and its own message loop
  // takes the click afterwards.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

DialogHost::DialogHost()
    : context_(std::make_unique<AppContext>()), dialog_(std::make_unique<MainDialog>(*context_)) {
  context_->instance = GetModuleHandleA(nullptr);
  context_->messages = &Messages();
  context_->icon = LoadIconA(context_->instance, MAKEINTRESOURCEA(IDI_PROGRAM));
}

DialogHost::~DialogHost() {
  if (hwnd_ == nullptr) return;
  // Ending the dialog lets a running scan finish; only then may the window and the
  // dialog object (whose scan session waits for its worker) go.
  BoxCatcher catcher;
  // The catcher above answers any box that closing brings up, which would otherwise wait for a
  // user.
  Close();
  DestroyWindow(hwnd_);
  PumpPending();
}

bool DialogHost::Open() {
  static const bool registered = [] {
    InitCommonControls();
    return true;
  }();
  (void)registered;
  hwnd_ = OpenMainDialogModeless(*dialog_);
  if (hwnd_ == nullptr) return false;
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  return true;
}

bool DialogHost::Close() {
  SendMessageA(hwnd_, WM_CLOSE, 0, 0);
  // The close may complete only after further messages, so the end is read from the window no
  // longer being visible.
  return PumpUntil([this] { return !IsWindowVisible(hwnd_); }, 60000);
}

void DialogHost::Press(int id) {
  // Runs the handler before returning and bypasses the button itself, so even a disabled button's
  // command reaches the dialog.
  SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(id)));
}

void DialogHost::DoubleClickRow(int row) {
  NMITEMACTIVATE activate{};
  activate.hdr.hwndFrom = Control(IDC_RESULT_LIST);
  activate.hdr.idFrom = IDC_RESULT_LIST;
  activate.hdr.code = NM_DBLCLK;
  activate.iItem = row;
  activate.iSubItem = 0;
  SendMessageA(hwnd_, WM_NOTIFY, IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&activate));
}

void DialogHost::SetEditorText(const std::string& text) {
  SetWindowTextA(Control(IDC_DEFINITION_EDIT), text.c_str());
}

void DialogHost::ChooseComboItem(int index) {
  HWND combo = Control(IDC_GROUP_COMBO);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL raises no CBN_SELCHANGE, so the notification is sent by hand.
  SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(IDC_GROUP_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::string DialogHost::Text(int id) const { return WindowText(Control(id)); }

std::vector<std::string> DialogHost::ColumnHeaders() const {
  HWND list = Control(IDC_RESULT_LIST);
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  const int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  std::vector<std::string> headers;
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    headers.emplace_back(text);
  }
  return headers;
}

int DialogHost::RowCount() const {
  return static_cast<int>(SendMessageA(Control(IDC_RESULT_LIST), LVM_GETITEMCOUNT, 0, 0));
}

std::vector<std::vector<std::string>> DialogHost::Rows() const {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < RowCount(); ++i) rows.push_back(Row(i));
  return rows;
}

std::vector<std::string> DialogHost::Row(int row) const {
  std::vector<std::string> cells;
  // The headers set the row's width: with no columns, a row comes back empty.
  const std::size_t columns = ColumnHeaders().size();
  for (std::size_t i = 0; i < columns; ++i) {
    char text[512] = {};
    LVITEMA item{};
    item.iSubItem = static_cast<int>(i);
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(Control(IDC_RESULT_LIST), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    cells.emplace_back(text);
  }
  return cells;
}

bool DialogHost::WaitForScanEnd(DWORD timeoutMs) {
  // Returns true after one pump if no scan is running, so start the scan first.
  return PumpUntil([this] { return !dialog_->scan.scanning(); }, timeoutMs);
}

}  // namespace vantorel::gui_testing
