// Skin bitmaps: the three skin resources and small GIFs of every bit depth become DIB
// sections whose header, palette and pixels are what GDI then draws; failures give none.
#include "skin/win32/skin_bitmap.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/gif/gif_stream_builder.h"

namespace vantorel {
namespace {

using testing::gif::Bytes;

// A hidden window whose device context the loader may borrow.
class ScratchWindow {
 public:
  ScratchWindow()
      : window_(CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr)) {}
  ~ScratchWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  ScratchWindow(const ScratchWindow&) = delete;
  ScratchWindow& operator=(const ScratchWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_;
};

class BitmapHolder {
 public:
  explicit BitmapHolder(HBITMAP bitmap) : bitmap_(bitmap) {}
  ~BitmapHolder() {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }
  BitmapHolder(const BitmapHolder&) = delete;
  BitmapHolder& operator=(const BitmapHolder&) = delete;
  HBITMAP get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// The picture as GDI sees it, read back through GetDIBits as top-down 0x00RRGGBB words:
// this is what a BitBlt of the bitmap shows, whatever its rows' order in memory.
std::vector<std::uint32_t> PictureOf(HBITMAP bitmap, int width, int height) {
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  request.bmiHeader.biWidth = width;
  request.bmiHeader.biHeight = -height;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, height, picture.data(), &request, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(rows, height);
  return picture;
}

// The colour of entry `index` of a GIF colour table, as 0x00RRGGBB.
std::uint32_t TableColour(const std::uint8_t* table, std::uint32_t index) {
  const std::uint8_t* rgb = table + 3 * index;
  return (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
}

// The bitmap's palette read back from GDI.
std::vector<RGBQUAD> PaletteOf(HBITMAP bitmap) {
  std::vector<RGBQUAD> entries(256);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const UINT count = GetDIBColorTable(dc, 0, 256, entries.data());
  SelectObject(dc, previous);
  DeleteDC(dc);
  entries.resize(count);
  return entries;
}

// The pixel indexes of the GIF `bytes` as the decoder writes them into plain memory
// (the decoder itself is checked against giflib in the native conformance suite).
struct Indexes {
  std::vector<std::uint8_t> rows;
  std::size_t stride = 0;
};
Indexes DecodeToMemory(const std::uint8_t* bytes, std::size_t size) {
  GifDecoder decoder;
  decoder.SetData({bytes, size});
  Indexes out;
  if (!decoder.ReadHeader() || !decoder.FindImage()) {
    ADD_FAILURE() << "the reference decode found no image";
    return out;
  }
  out.rows.assign(decoder.PixelAreaBytes(), 0);
  out.stride = decoder.RowStride();
  decoder.SetPixels(out.rows);
  EXPECT_EQ(decoder.Decode(), 1);
  decoder.ReleaseTable();
  return out;
}

// Index of pixel (x, y) in 1-, 4- or 8-bit rows: high bits hold the leftmost pixel.
std::uint32_t IndexAt(const Indexes& indexes, unsigned bits, int x, int y) {
  const std::size_t bit = static_cast<std::size_t>(x) * bits;
  const std::uint8_t byte = indexes.rows[static_cast<std::size_t>(y) * indexes.stride + bit / 8];
  return (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

struct Expected {
  int width;
  int height;
  int bits;
  std::uint32_t colours;
  int stride;
};

// Checks the section against the GIF: header fields, palette in RGBQUAD order, the
// rows' bytes, and the picture GDI shows (top-down, each pixel its table colour).
void ExpectSectionMatches(HBITMAP bitmap, const std::uint8_t* gif, std::size_t gifSize, const Expected& expected) {
  DIBSECTION section{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidth, expected.width);
  EXPECT_EQ(section.dsBm.bmHeight, expected.height);
  EXPECT_EQ(section.dsBm.bmBitsPixel, expected.bits);
  EXPECT_EQ(section.dsBm.bmWidthBytes, expected.stride);
  ASSERT_NE(section.dsBm.bmBits, nullptr);
  // Wine reports the header it keeps, not the one it was given (a positive height, a
  // full-size palette), so the given header is checked through FillBitmapHeader and
  // the row order through the picture below.

  GifDecoder reader;
  reader.SetData({gif, gifSize});
  ASSERT_TRUE(reader.ReadHeader() && reader.FindImage());
  BITMAPINFOHEADER header;
  std::memset(&header, 0xA5, sizeof header);
  FillBitmapHeader(reader, header);
  const BITMAPINFOHEADER wantHeader = {40, expected.width, -expected.height, 1, static_cast<WORD>(expected.bits),
                                       BI_RGB, 0, 0, 0, expected.colours, 0};
  EXPECT_EQ(std::memcmp(&header, &wantHeader, sizeof header), 0)
      << "biWidth " << header.biWidth << " biHeight " << header.biHeight << " biBitCount " << header.biBitCount
      << " biClrUsed " << header.biClrUsed;

  const std::vector<RGBQUAD> palette = PaletteOf(bitmap);
  ASSERT_GE(palette.size(), expected.colours);
  for (std::uint32_t i = 0; i < expected.colours; ++i) {
    SCOPED_TRACE("palette entry " + std::to_string(i));
    const std::uint8_t* rgb = reader.colourTable + 3 * i;
    EXPECT_EQ(palette[i].rgbRed, rgb[0]);
    EXPECT_EQ(palette[i].rgbGreen, rgb[1]);
    EXPECT_EQ(palette[i].rgbBlue, rgb[2]);
    EXPECT_EQ(palette[i].rgbReserved, 0);
  }

  const Indexes indexes = DecodeToMemory(gif, gifSize);
  ASSERT_EQ(indexes.rows.size(), static_cast<std::size_t>(expected.stride) * expected.height);
  EXPECT_EQ(std::memcmp(section.dsBm.bmBits, indexes.rows.data(), indexes.rows.size()), 0);

  const std::vector<std::uint32_t> picture = PictureOf(bitmap, expected.width, expected.height);
  int wrong = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const std::uint32_t want = TableColour(reader.colourTable, IndexAt(indexes, expected.bits, x, y));
      const std::uint32_t got = picture[static_cast<std::size_t>(y) * expected.width + x] & 0xFFFFFF;
      if (got != want && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << got << " not " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SkinBitmap, TheThreeSkinResources) {
  ScratchWindow window;
  ASSERT_NE(window.get(), nullptr);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  struct Case {
    const char* name;
    Expected expected;
  };
  const Case cases[] = {
      {SKIN_STRIP_NAME, {437, 30, 8, 256, 440}},
      {SKIN_BACKGROUND_NAME, {64, 30, 8, 64, 64}},
      {SKIN_TITLE_NAME, {10, 30, 8, 32, 12}},  // rows padded from 10 to 12 bytes
  };
  // One decoder for all three, as the frame loads them.
  GifDecoder decoder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapHolder bitmap(LoadSkinBitmap(decoder, instance, window.get(), c.name));
    ASSERT_NE(bitmap.get(), nullptr);
    EXPECT_EQ(decoder.table, nullptr);  // the string table is released before returning
    HRSRC found = FindResourceA(instance, c.name, RT_RCDATA);
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    EXPECT_EQ(decoder.data, bytes);  // used in place, not copied
    ExpectSectionMatches(bitmap.get(), bytes, SizeofResource(instance, found), c.expected);
  }
}

// A width-37 picture of `colours` colours whose pixels cycle through every index, so
// each bit position of a byte and the row padding are exercised.
Bytes PatternGif(int colourBits, int width, int height) {
  const std::uint32_t colours = 2u << colourBits;
  const unsigned minimumCodeSize = colourBits < 1 ? 2 : static_cast<unsigned>(colourBits + 1);
  testing::gif::DecoderPacedCodes codes(minimumCodeSize);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) codes.Put(static_cast<std::uint32_t>(x * 3 + y * 5) % colours);
  testing::gif::GifLayout layout;
  layout.width = static_cast<std::uint16_t>(width);
  layout.height = static_cast<std::uint16_t>(height);
  layout.globalBits = colourBits;
  layout.minimumCodeSize = static_cast<std::uint8_t>(minimumCodeSize);
  layout.codes = codes.Finish();
  return testing::gif::BuildGif(layout);
}

TEST(SkinBitmap, BitDepthAndPaletteFollowTheColourCount) {
  ScratchWindow window;
  ASSERT_NE(window.get(), nullptr);
  struct Case {
    int colourBits;  // the GIF table has 2^(bits + 1) entries
    Expected expected;
  };
  const Case cases[] = {
      {0, {37, 5, 1, 2, 8}},     // 1 bit, rows padded to 64 pixels
      {2, {37, 5, 4, 8, 20}},    // 8 colours in a 4-bit bitmap with 8 palette entries
      {3, {37, 5, 4, 16, 20}},   // 4 bits, rows padded to 40 pixels
      {4, {37, 5, 8, 32, 40}},   // 8 bits, rows padded to 40 bytes
      {7, {37, 5, 8, 256, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("colour bits " + std::to_string(c.colourBits));
    const Bytes gif = PatternGif(c.colourBits, c.expected.width, c.expected.height);
    GifDecoder decoder;
    decoder.SetData(gif);
    BitmapHolder bitmap(MakeSkinBitmap(decoder, window.get()));
    ASSERT_NE(bitmap.get(), nullptr);
    ExpectSectionMatches(bitmap.get(), gif.data(), gif.size(), c.expected);
  }
}

TEST(SkinBitmap, FailuresGiveNone) {
  ScratchWindow window;
  ASSERT_NE(window.get(), nullptr);
  GifDecoder decoder;
  // A table left from an earlier image is dropped, and a missing resource makes none.
  decoder.table.reset(new std::uint32_t[256]);
  decoder.tableBytes = 1024;
  EXPECT_EQ(LoadSkinBitmap(decoder, GetModuleHandleA(nullptr), window.get(), "SKINXX"), nullptr);
  EXPECT_EQ(decoder.table, nullptr);
  // A name that exists with another type is not a skin either: the icon is RT_GROUP_ICON.
  EXPECT_EQ(LoadSkinBitmap(decoder, GetModuleHandleA(nullptr), window.get(), MAKEINTRESOURCEA(IDI_PROGRAM)),
            nullptr);

  const Bytes good = PatternGif(3, 4, 2);
  const std::uint8_t screenOnly[] = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0, 0, 0};
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"not a GIF", Bytes{'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"shorter than a header", Bytes(good.begin(), good.begin() + 10)},
      {"nothing after the screen descriptor", Bytes(std::begin(screenOnly), std::end(screenOnly))},
      {"the trailer where the image should be", [&] {
         Bytes b(good.begin(), good.begin() + 13 + 3 * 16);
         b.push_back(0x3B);
         return b;
       }()},
      {"the image descriptor cut short", Bytes(good.begin(), good.begin() + 13 + 3 * 16 + 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    decoder.SetData(c.bytes);
    EXPECT_EQ(MakeSkinBitmap(decoder, window.get()), nullptr);
    EXPECT_EQ(decoder.table, nullptr);
  }
}

}  // namespace
}  // namespace vantorel
