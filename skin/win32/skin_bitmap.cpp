#include "skin/win32/skin_bitmap.h"

#include <cstddef>
#include <cstdint>

#include "skin/win32/gdi_scope.h"

namespace vantorel {

int FindSkinResource(GifDecoder& decoder, HINSTANCE instance, const char* name) {
  HRSRC resource = FindResourceA(instance, name, RT_RCDATA);
  if (resource == nullptr) return 0;
  HGLOBAL loaded = LoadResource(instance, resource);
  if (loaded == nullptr) return 0;
  // LockResource only turns the handle into the address of the loaded bytes; nothing
  // is ever unlocked or freed, resources live as long as the module.
  const void* bytes = LockResource(loaded);
  const DWORD size = SizeofResource(instance, resource);
  if (bytes == nullptr || size == 0) return 0;
  decoder.SetData({static_cast<const std::uint8_t*>(bytes), size});
  return 1;
}

void FillBitmapHeader(const GifDecoder& decoder, BITMAPINFOHEADER& header) {
  header = BITMAPINFOHEADER{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = static_cast<LONG>(decoder.imageWidth);
  // Negative: rows top-down, the order the decoder writes them in.
  header.biHeight = -static_cast<LONG>(decoder.imageHeight);
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(decoder.BitsPerPixel());
  header.biCompression = BI_RGB;
  // As many entries as the GIF has colours, also where the depth could address more.
  header.biClrUsed = decoder.colourCount;
}

void ConvertPalette(const GifDecoder& decoder, std::span<RGBQUAD> entries) {
  if (decoder.colourTable == nullptr) return;
  const std::size_t count = decoder.colourCount < entries.size() ? decoder.colourCount : entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* triple = decoder.colourTable + 3 * i;
    entries[i] = RGBQUAD{triple[2], triple[1], triple[0], 0};
  }
}

SkinBitmap LoadSkinBitmap(GifDecoder& decoder, HINSTANCE instance, HWND window, const char* name) {
  decoder.ReleaseTable();
  if (!FindSkinResource(decoder, instance, name)) return nullptr;
  return MakeSkinBitmap(decoder, window);
}

SkinBitmap MakeSkinBitmap(GifDecoder& decoder, HWND window) {
  if (!decoder.ReadHeader() || !decoder.FindImage()) return nullptr;

  void* bits = nullptr;
  HBITMAP bitmap = nullptr;
  {
    WindowDc dc(window);
    if (dc.get() == nullptr) return nullptr;
    // The header and its palette in one block, as CreateDIBSection reads them; it is
    // only needed until the section exists.
    const std::size_t blockBytes = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * std::size_t{decoder.colourCount};
    GlobalBlock block(blockBytes);
    if (block.get() == nullptr) return nullptr;
    auto* info = static_cast<BITMAPINFO*>(block.get());
    FillBitmapHeader(decoder, info->bmiHeader);
    auto* palette = reinterpret_cast<RGBQUAD*>(static_cast<std::uint8_t*>(block.get()) + sizeof(BITMAPINFOHEADER));
    ConvertPalette(decoder, {palette, decoder.colourCount});
    bitmap = CreateDIBSection(dc.get(), info, DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return nullptr;
  }

  // The section's own row length bounds the decoder's writes; it pads rows to 32-bit
  // words just as the decoder does, so the two sizes agree.
  DIBSECTION section{};
  const bool described = GetObjectA(bitmap, sizeof section, &section) == sizeof section;
  const LONG rows = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
  const std::size_t areaBytes =
      described ? static_cast<std::size_t>(section.dsBm.bmWidthBytes) * static_cast<std::size_t>(rows) : 0;
  decoder.SetPixels({static_cast<std::uint8_t*>(bits), areaBytes});
  const int decoded = decoder.Decode();
  decoder.ReleaseTable();
  decoder.SetPixels({});
  // A decode that could not run (no table, an area too small) leaves a blank section,
  // which is no skin: the frame then draws without it.
  if (!decoded) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

}  // namespace vantorel
