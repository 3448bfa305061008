// Scoped GDI and memory objects for the skin code: a window's device context, a memory
// device context, a bitmap selected into a context for a while, a bitmap owned for one
// paint, and a fixed GlobalAlloc block. Each releases what it holds when it goes;
// none is copyable. Dialog thread.
#pragma once

#include <windows.h>

#include <cstddef>

namespace vantorel {

// GetDC on construction, ReleaseDC on destruction; get() is null when GetDC failed.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// CreateCompatibleDC on construction, DeleteDC on destruction; null when it failed.
class MemoryDc {
 public:
  explicit MemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  ~MemoryDc() {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// A bitmap deleted with DeleteObject when this goes; it must be deselected first,
// which declaring it before the SelectedBitmap that selects it ensures.
class OwnedBitmap {
 public:
  explicit OwnedBitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
  ~OwnedBitmap() {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  HBITMAP get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// Selects a bitmap into a context and selects the one it replaced back on
// destruction. Does nothing for a null context or bitmap.
class SelectedBitmap {
 public:
  SelectedBitmap(HDC dc, HBITMAP bitmap) : dc_(dc) {
    if (dc_ != nullptr && bitmap != nullptr) previous_ = SelectObject(dc_, bitmap);
  }
  ~SelectedBitmap() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;
  // False when the bitmap could not be selected (or there was none).
  bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

// A fixed block from GlobalAlloc, released with GlobalFree; get() is null when the
// allocation failed.
class GlobalBlock {
 public:
  explicit GlobalBlock(std::size_t bytes) : block_(GlobalAlloc(GMEM_FIXED, bytes)) {}
  ~GlobalBlock() {
    if (block_ != nullptr) GlobalFree(block_);
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  void* get() const { return block_; }

 private:
  HGLOBAL block_;
};

}  // namespace vantorel
