// The definition editor's subclass: Escape moves the focus to the Add group button
// instead of reaching the multi-line edit, which would close the dialog. Dialog thread.
#pragma once

#include <windows.h>

namespace vantorel {

// Installs DefinitionEditProc on `edit`, saving the edit's previous procedure.
void SubclassDefinitionEdit(HWND edit);

LRESULT CALLBACK DefinitionEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vantorel
