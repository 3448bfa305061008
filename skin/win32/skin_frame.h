// The dialog's drawn frame: a 30-pixel title bar from the "SKIN" strip with close and
// minimise buttons that light up and press, a bevelled body filled with the "SKINBG"
// texture, and dragging by the title bar. One process-wide SkinFrame owns the skin
// bitmaps and brushes until the process ends. Dialog thread only, from its messages.
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/frame_mouse.h"
#include "skin/win32/skin_bitmap.h"

namespace vantorel {

class SkinFrame {
 public:
  SkinFrame() = default;
  SkinFrame(const SkinFrame&) = delete;
  SkinFrame& operator=(const SkinFrame&) = delete;

  // End of WM_INITDIALOG: loads "SKIN", "SKINBG" and "SKINTM" with one decoder and
  // makes the two pattern brushes. A piece that cannot be had stays null and the frame
  // draws without it; nothing is shown. The bitmaps and brushes are made once per
  // process (a later dialog reuses them); the mouse state starts clear for each dialog.
  void SetUpSkin(HINSTANCE instance, HWND dialog) noexcept;
  // WM_ERASEBKGND: paints the whole client area off-screen and copies it onto `dc` in
  // one BitBlt. Records the sprites it drew in paintedCloseSprite/paintedMinimizeSprite.
  void PaintFrame(HWND dialog, HDC dc) noexcept;
  // WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP: the cursor position comes from
  // GetCursorPos and the hit rectangles from GetWindowRect; see skin/frame_mouse.h.
  void OnMouseMove(HWND dialog) noexcept;
  void OnLeftButtonDown(HWND dialog) noexcept;
  void OnLeftButtonUp(HWND dialog) noexcept;

  SkinBitmap skinStrip = nullptr;       // 437 x 30: sprites, end caps, caption
  SkinBitmap backgroundTile = nullptr;  // 64 x 30
  SkinBitmap titleTile = nullptr;       // 10 x 30
  HBRUSH titleBrush = nullptr;
  HBRUSH backgroundBrush = nullptr;
  FrameFlags flags;

  // What the last paint drew, for checking the buttons' states from outside: the strip
  // x of each button's sprite (-1 before the first paint).
  std::int32_t paintedCloseSprite = -1;
  std::int32_t paintedMinimizeSprite = -1;

 private:
  void Carry(HWND dialog, const FrameActions& actions) noexcept;
};

// The frame of the program's one dialog.
SkinFrame& DialogSkinFrame();

}  // namespace vantorel
