// Fuzz target for the GIF decoder. Any bytes go through ReadHeader, FindImage and, for
// an image whose pixel area is at most 16 MiB and that has at most 4 Mi pixels (larger
// ones are refused here, as a skin image never is one), Decode into an area of exactly
// the size the decoder asks for, so that any write past it is caught. The image found must lie inside the data, the padding bytes
// of every row must stay untouched, a smaller area must be refused, and decoding the
// same bytes twice with one decoder must give the same pixels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "skin/gif_decoder.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kMaxPixelArea = std::size_t{16} << 20;
// Decoding costs time per pixel, and a 1-bit image of 16 MiB holds 128 Mi pixels: the
// pixel count is capped too, so the fuzzer keeps its pace. The extreme shapes
// (65,535 x 64, 64 x 65,535) still fit.
constexpr std::size_t kMaxPixels = std::size_t{4} << 20;
// Areas up to this size are also decoded a second time and offered one byte short.
constexpr std::size_t kRepeatArea = std::size_t{1} << 20;

bool IsPowerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The decoder, pointed at the data, up to a found image; false when there is none.
bool FindImage(vantorel::GifDecoder& decoder, const std::uint8_t* data, std::size_t size) {
  decoder.SetData({data, size});
  if (!decoder.ReadHeader()) {
    FUZZ_CHECK(size < 11 || std::memcmp(data, "GIF", 3) != 0);
    return false;
  }
  FUZZ_CHECK(size >= 11);
  return decoder.FindImage() == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One decoder for the whole run, as the skin decodes its images in turn with one.
  static vantorel::GifDecoder decoder;
  if (!FindImage(decoder, data, size)) return 0;

  FUZZ_CHECK(decoder.colourCount >= 2 && decoder.colourCount <= 256 && IsPowerOfTwo(decoder.colourCount));
  FUZZ_CHECK(decoder.colourTable >= data &&
             3u * decoder.colourCount <= static_cast<std::size_t>(data + size - decoder.colourTable));
  FUZZ_CHECK(decoder.imageWidth >= 1 && decoder.imageWidth <= 0xFFFF);
  FUZZ_CHECK(decoder.imageHeight >= 1 && decoder.imageHeight <= 0xFFFF);
  FUZZ_CHECK(decoder.paletteCapacity >= decoder.colourCount);
  const unsigned bits = decoder.BitsPerPixel();
  const std::uint32_t expectedCapacity = decoder.colourCount == 2 ? 2 : decoder.colourCount <= 16 ? 16 : 256;
  FUZZ_CHECK(decoder.paletteCapacity == expectedCapacity);
  FUZZ_CHECK(bits == (expectedCapacity == 2 ? 1u : expectedCapacity == 16 ? 4u : 8u));
  // Rows are padded to whole 32-bit words.
  const std::size_t stride = (std::size_t{decoder.imageWidth} * bits + 31) / 32 * 4;
  FUZZ_CHECK(decoder.RowStride() == stride);
  FUZZ_CHECK(decoder.PixelAreaBytes() == stride * decoder.imageHeight);
  const std::size_t areaBytes = decoder.PixelAreaBytes();
  if (areaBytes > kMaxPixelArea || std::size_t{decoder.imageWidth} * decoder.imageHeight > kMaxPixels) return 0;

  const bool small = areaBytes <= kRepeatArea;
  if (small) {
    std::vector<std::uint8_t> tooSmall(areaBytes - 1, 0xA5);
    decoder.SetPixels(tooSmall);
    FUZZ_CHECK(decoder.Decode() == 0);
    FUZZ_CHECK(std::all_of(tooSmall.begin(), tooSmall.end(), [](std::uint8_t b) { return b == 0xA5; }));
  }

  std::vector<std::uint8_t> area(areaBytes, 0xA5);
  decoder.SetPixels(area);
  FUZZ_CHECK(decoder.Decode() == 1);
  FUZZ_CHECK(decoder.pixelsWritten <= decoder.imageWidth * decoder.imageHeight);
  // Bytes past the last one holding a pixel of the row are padding: cleared, never set.
  const std::size_t used = (std::size_t{decoder.imageWidth} * bits + 7) / 8;
  for (std::size_t row = 0; row < decoder.imageHeight; ++row) {
    for (std::size_t b = used; b < stride; ++b) FUZZ_CHECK(area[row * stride + b] == 0);
  }
  decoder.ReleaseTable();
  FUZZ_CHECK(decoder.table == nullptr);

  if (small) {
    FUZZ_CHECK(FindImage(decoder, data, size));
    std::vector<std::uint8_t> again(areaBytes, 0x5A);
    decoder.SetPixels(again);
    FUZZ_CHECK(decoder.Decode() == 1);
    FUZZ_CHECK(again == area);
    decoder.ReleaseTable();
  }
  return 0;
}
