// What the GUI tests use to drive the real main dialog under Wine: a fixture-free
// dialog host (context, dialog object, window), a message pump that waits with a
// deadline, and a catcher that takes every dialog box the thread opens, records its
// caption, text, owner and icon, and presses a button on it. One test thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/win32/app_context.h"
#include "ui/win32/main_dialog.h"

namespace vantorel::gui_testing {

// Handles messages until `done` holds or `timeoutMs` has passed; true when it held.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 30000);
// Handles everything queued for this thread so far: posts a marker behind it and
// pumps until the marker has been handled.
void PumpPending();

struct CaughtBox {
  std::string caption;  // code page 1251, as GetWindowTextA reads it
  std::string text;     // the box's message
  HWND owner = nullptr;
  bool hasIcon = false;  // an icon is shown (MB_ICONERROR); none for MB_OK
  bool isFileDialog = false;
};

// While it lives, every message box and open-file dialog that this thread opens is
// recorded and closed: a message box with OK, the file dialog with Cancel.
class BoxCatcher {
 public:
  BoxCatcher();
  ~BoxCatcher();
  BoxCatcher(const BoxCatcher&) = delete;
  BoxCatcher& operator=(const BoxCatcher&) = delete;

  const std::vector<CaughtBox>& boxes() const { return boxes_; }
  void Clear() { boxes_.clear(); }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
  void Catch(HWND box);

  HHOOK hook_ = nullptr;
  std::vector<CaughtBox> boxes_;
  BoxCatcher* previous_ = nullptr;  // catchers nest; the innermost one catches
  static BoxCatcher* active_;
};

// One dialog, opened modeless from template 101 over its own context, shown, and
// ended and destroyed at the end of the test. databasePath and scanPath are set by
// the test before Open.
class DialogHost {
 public:
  DialogHost();
  ~DialogHost();
  DialogHost(const DialogHost&) = delete;
  DialogHost& operator=(const DialogHost&) = delete;

  AppContext& context() { return *context_; }
  MainDialog& dialog() { return *dialog_; }
  HWND hwnd() const { return hwnd_; }
  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }

  // Creates and shows the dialog (WM_INITDIALOG runs inside); false when it failed.
  bool Open();
  // WM_CLOSE as the frame's close button sends it; true once the dialog has ended.
  bool Close();

  // A button press as the dialog receives it (WM_COMMAND, BN_CLICKED).
  void Press(int id);
  // NM_DBLCLK from the result list on `row` (-1: no row hit).
  void DoubleClickRow(int row);
  // Sets the definition editor's text.
  void SetEditorText(const std::string& text);
  // Picks combo item `index` and notifies the dialog as a user's choice would.
  void ChooseComboItem(int index);

  std::string Text(int id) const;
  bool Visible(int id) const { return IsWindowVisible(Control(id)) != FALSE; }
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }

  // The result list as shown: headers, and rows of cells in their current order.
  std::vector<std::string> ColumnHeaders() const;
  int RowCount() const;
  std::vector<std::string> Row(int row) const;
  std::vector<std::vector<std::string>> Rows() const;
  // Waits for the end of a running scan, i.e. for its summary to be built.
  bool WaitForScanEnd(DWORD timeoutMs = 60000);

 private:
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<MainDialog> dialog_;
  HWND hwnd_ = nullptr;
};

}  // namespace vantorel::gui_testing
