// The main dialog's window procedure and the two ways of opening template 101 with it:
// modal, as the program does, and modeless, for tests that drive the real dialog from
// their own message loop. The MainDialog given is the dialog's state for its whole
// life; it must outlive the window. Dialog thread only.
#pragma once

#include <windows.h>

#include "ui/win32/main_dialog.h"

namespace vantorel {

// Routes each message to a MainDialog operation and does nothing else.
INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// DialogBoxParamA with no owner; returns when the dialog has ended.
INT_PTR RunMainDialog(MainDialog& dialog);
// CreateDialogParamA with no owner: the window, or nullptr. The caller runs the
// message loop and, after the dialog has ended (it hides), DestroyWindow.
HWND OpenMainDialogModeless(MainDialog& dialog);

}  // namespace vantorel
