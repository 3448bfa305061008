// Where the main dialog hands its frame to the skinned frame: set-up at the end of
// WM_INITDIALOG, painting on WM_ERASEBKGND and the three mouse messages. The dialog
// procedure returns TRUE after each. frame_hooks.cpp hands them to the skinned frame
// (skin/win32/skin_frame.h). Dialog thread only.
#pragma once

#include <windows.h>

namespace vantorel {

// Loads the skin bitmaps and makes the brushes; they live until the process ends.
void SetUpSkin(HINSTANCE instance, HWND dialog);
// Paints the whole client area onto `dc` (WM_ERASEBKGND's wParam).
void PaintFrame(HWND dialog, HDC dc);
// The cursor position is read with GetCursorPos; the messages' own arguments are unused.
void OnMouseMove(HWND dialog);
void OnLeftButtonDown(HWND dialog);
void OnLeftButtonUp(HWND dialog);

}  // namespace vantorel
