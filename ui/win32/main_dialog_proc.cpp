#include "ui/win32/main_dialog_proc.h"

#include "platform/alert.h"
#include "resources/resource_ids.h"
#include "ui/win32/definition_edit_proc.h"
#include "ui/win32/dialog_texts.h"
#include "ui/win32/frame_hooks.h"
#include "ui/win32/progress_notices.h"

namespace vantorel {
namespace {

// The MainDialog comes as WM_INITDIALOG's parameter and is kept in the window, so a
// test may open several dialogs in turn, each with its own state.
MainDialog* DialogOf(HWND window) {
  return reinterpret_cast<MainDialog*>(GetWindowLongPtrA(window, DWLP_USER));
}

INT_PTR HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<MainDialog*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    dialog->hwnd = window;
    dialog->InitDialog();
    SubclassDefinitionEdit(GetDlgItem(window, IDC_DEFINITION_EDIT));
    SetWindowTextA(window, kWindowTitle);
    SetUpSkin(dialog->context.instance, window);
    return TRUE;
  }
  MainDialog* dialog = DialogOf(window);
  if (dialog == nullptr) return FALSE;  // messages before WM_INITDIALOG
  switch (message) {
    case WM_COMMAND:
      dialog->OnCommand(wParam, lParam);
      return TRUE;
    case WM_NOTIFY:
      dialog->OnNotify(wParam, lParam);
      return TRUE;
    case WM_SCAN_DONE:
      dialog->ShowSummary();
      return TRUE;
    case WM_CLOSE:
      dialog->Close();
      return TRUE;
    case WM_ERASEBKGND:
      PaintFrame(window, reinterpret_cast<HDC>(wParam));
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(window);
      return TRUE;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(window);
      return TRUE;
    case WM_LBUTTONUP:
      OnLeftButtonUp(window);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// No exception may leave a window procedure. What the dialog and its frame call fails
// only for want of memory (std::bad_alloc, or a container's length_error), so any
// exception is reported as the store reports it: the box comes once the exception is
// gone, and the dialog goes on in the summary view.
INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return HandleMessage(window, message, wParam, lParam);
  } catch (...) {
  }
  if (MainDialog* dialog = DialogOf(window)) dialog->RecoverFromOutOfMemory();
  ReportOutOfMemory();
  return TRUE;
}

INT_PTR RunMainDialog(MainDialog& dialog) {
  return DialogBoxParamA(dialog.context.instance, MAKEINTRESOURCEA(IDD_MAIN_DIALOG), nullptr, &MainDialogProc,
                         reinterpret_cast<LPARAM>(&dialog));
}

HWND OpenMainDialogModeless(MainDialog& dialog) {
  return CreateDialogParamA(dialog.context.instance, MAKEINTRESOURCEA(IDD_MAIN_DIALOG), nullptr, &MainDialogProc,
                            reinterpret_cast<LPARAM>(&dialog));
}

}  // namespace vantorel
