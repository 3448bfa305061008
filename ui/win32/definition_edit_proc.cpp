#include "ui/win32/definition_edit_proc.h"

#include "resources/resource_ids.h"

namespace vantorel {
namespace {

// The edit class's own procedure. Every editor that is subclassed (one per dialog; the
// tests open several in turn) had the same one, so one saved value serves them all.
WNDPROC previousEditProc = nullptr;

}  // namespace

void SubclassDefinitionEdit(HWND edit) {
  const LONG_PTR previous =
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefinitionEditProc));
  if (previous != 0 && previous != reinterpret_cast<LONG_PTR>(&DefinitionEditProc))
    previousEditProc = reinterpret_cast<WNDPROC>(previous);
}

LRESULT CALLBACK DefinitionEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A multi-line edit inside a dialog answers Escape by posting WM_CLOSE to it.
  if (message == WM_KEYDOWN && LOWORD(wParam) == VK_ESCAPE) {
    SetFocus(GetDlgItem(GetParent(window), IDC_ADD_GROUP));
    return 0;
  }
  if (previousEditProc == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(previousEditProc, window, message, wParam, lParam);
}

}  // namespace vantorel
