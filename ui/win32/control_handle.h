// ControlHandle: a dialog control's window handle with the three one-call operations
// the dialog uses on it. Does not own the window (the dialog does). Dialog thread only.
#pragma once

#include <windows.h>

namespace vantorel {

struct ControlHandle {
  HWND hwnd = nullptr;

  void SetText(const char* text) const { SetWindowTextA(hwnd, text); }
  // Empties a combo box's list.
  void ResetContent() const { SendMessageA(hwnd, CB_RESETCONTENT, 0, 0); }
  // Scrolls an edit control so that its caret is in view.
  void ScrollCaret() const { SendMessageA(hwnd, EM_SCROLLCARET, 0, 0); }
};

}  // namespace vantorel
