// The dialog's frame hooks hand every call to the skinned frame of the program's one
// dialog; the dialog procedure returns TRUE after each.
#include "ui/win32/frame_hooks.h"

#include "skin/win32/skin_frame.h"

namespace vantorel {

void SetUpSkin(HINSTANCE instance, HWND dialog) { DialogSkinFrame().SetUpSkin(instance, dialog); }
void PaintFrame(HWND dialog, HDC dc) { DialogSkinFrame().PaintFrame(dialog, dc); }
void OnMouseMove(HWND dialog) { DialogSkinFrame().OnMouseMove(dialog); }
void OnLeftButtonDown(HWND dialog) { DialogSkinFrame().OnLeftButtonDown(dialog); }
void OnLeftButtonUp(HWND dialog) { DialogSkinFrame().OnLeftButtonUp(dialog); }

}  // namespace vantorel
