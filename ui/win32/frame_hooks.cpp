// Placeholder frame until the skinned frame takes over this file: no skin, no title
// bar, no dragging. PaintFrame fills the client area with the dialog face colour, since
// the dialog reports the background as erased and would otherwise show stale pixels.
#include "ui/win32/frame_hooks.h"

namespace vantorel {

void SetUpSkin(HINSTANCE, HWND) {}

void PaintFrame(HWND dialog, HDC dc) {
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
}

void OnMouseMove(HWND) {}
void OnLeftButtonDown(HWND) {}
void OnLeftButtonUp(HWND) {}

}  // namespace vantorel
