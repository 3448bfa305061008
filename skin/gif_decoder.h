// Decodes the first image of a GIF held in memory into top-down palette rows of 1, 4 or
// 8 bits per pixel, each row padded to whole 32-bit words. The caller owns the GIF bytes
// and the pixel area; the decoder owns only its string table, from Decode to
// ReleaseTable. An object serves one thread at a time and may decode images in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vantorel {

// Use, for each image: SetData (or set `data`/`dataSize`), ReadHeader, FindImage, size
// the pixel area from PixelAreaBytes, SetPixels, Decode, ReleaseTable. Every read stays
// inside the data, every write inside the pixel area; input that does not fit the
// decoder's subset ends in "no image" (a 0 result) or in a decode that stops early.
class GifDecoder {
 public:
  // `readPos` after the data's last sub-block: from then on zero bytes are fed.
  static constexpr std::uint32_t kExhausted = 0xFFFFFFFFu;
  // The format's 12-bit codes: the string table never holds more entries.
  static constexpr std::uint32_t kMaxTableLength = 4096;

  GifDecoder() = default;
  GifDecoder(const GifDecoder&) = delete;
  GifDecoder& operator=(const GifDecoder&) = delete;
  GifDecoder(GifDecoder&&) noexcept = default;
  GifDecoder& operator=(GifDecoder&&) noexcept = default;
  ~GifDecoder() = default;

  // Points the decoder at a GIF (not copied; it must outlive the decode) and drops
  // any string table left from an earlier image. Data of 4 GiB or more are taken as
  // empty, so ReadHeader refuses them.
  void SetData(std::span<const std::uint8_t> bytes);
  // The caller's pixel area for Decode; Decode never writes past `area.size()` bytes.
  void SetPixels(std::span<std::uint8_t> area);

  // 1 when the data are at least 11 bytes and start with "GIF" (the version is not
  // examined); reads the logical screen's colour table flag and size. 0 otherwise.
  int ReadHeader();
  // Walks the blocks after the global colour table up to the first image descriptor,
  // skipping graphic control, comment, application and plain-text extensions. 1 when an
  // image was found: colourTable, colourCount, imageWidth, imageHeight and
  // paletteCapacity then describe it. 0 (no image) when the data end first, on any
  // other block or extension label (the trailer included), when the image has no colour
  // table at all, is 0 pixels wide or high, or its LZW minimum code size is not 1 to 8.
  int FindImage();
  // Decodes the image found by FindImage into the pixel area, which it first clears.
  // 0, with nothing written, when paletteCapacity is below colourCount, no image was
  // found, the pixel area is missing or smaller than PixelAreaBytes(), or the string
  // table cannot be allocated; the caller then has no image. 1 otherwise, also when
  // the stream held a code that is not yet defined or a string that would run past the
  // image: decoding stops there and the pixels written so far stay. Each call starts
  // from the image's first sub-block, so a failed decode may be run again. The string
  // table stays allocated until ReleaseTable.
  int Decode();
  // Releases the string table, if any. The GIF data are never released here.
  void ReleaseTable();

  // Bytes in one padded row of the image FindImage found, and in all its rows: the size
  // the pixel area must have. 0 before an image was found.
  std::size_t RowStride() const;
  std::size_t PixelAreaBytes() const;
  // 1, 4 or 8 for a paletteCapacity of 2, 16 or 256; 0 before an image was found.
  unsigned BitsPerPixel() const;

  // The steps Decode is built from; FindImage and Decode set up their state.
  // Adds the next data byte (0 once the sub-blocks are exhausted) above the bits held;
  // does nothing while more than 24 bits are held.
  void FeedByte();
  // Takes the next `codeWidth` bits as a code and refills the buffer to over 24 bits.
  std::uint32_t ReadCode();
  // Back to the roots, the clear and end codes and the initial code width. Needs a table.
  void ResetTable();
  // Appends prefix's string plus `byte`, doubling the table block when its last slot is
  // reached and widening codes when the next code needs another bit. Does nothing once
  // the table holds kMaxTableLength entries, or when the block cannot grow (then
  // `tableGrowFailed` is set and Decode gives up).
  void AddEntry(std::uint32_t prefix, std::uint8_t byte);

  // The image in use and its colour table (local if it has one, else the global one):
  // `colourCount` RGB triples from `colourTable`, inside the data.
  const std::uint8_t* colourTable = nullptr;
  std::uint32_t colourCount = 0;
  std::uint32_t imageWidth = 0;
  std::uint32_t imageHeight = 0;
  // The caller's pixel area and its size in bytes.
  std::uint8_t* pixels = nullptr;
  std::size_t pixelBytes = 0;
  // 2, 16 or 256: the palette of the 1-, 4- or 8-bit rows chosen for colourCount.
  std::uint32_t paletteCapacity = 0;
  // The GIF bytes, not owned.
  const std::uint8_t* data = nullptr;
  std::uint32_t dataSize = 0;
  // The string table: one word per entry, the string's last byte in bits 0-7, its
  // length in bits 8-19 and its prefix entry in bits 20-31.
  std::unique_ptr<std::uint32_t[]> table;
  std::uint32_t tableBytes = 0;
  std::uint32_t tableLength = 0;
  std::uint8_t globalTableFlag = 0;
  std::uint8_t globalTableBits = 0;
  std::uint8_t localTableFlag = 0;
  std::uint8_t localTableBits = 0;
  // Offsets into the data: the LZW minimum code size byte, the next byte to feed (or
  // kExhausted) and the size byte of the sub-block after the current one.
  std::uint32_t codeSizeByte = 0;
  std::uint32_t readPos = 0;
  std::uint8_t bitCount = 0;
  std::uint8_t codeWidth = 0;
  std::uint8_t initialCodeWidth = 0;
  std::uint32_t blockEnd = 0;
  std::uint32_t clearCode = 0;
  std::uint32_t bitBuffer = 0;
  // 1 after a table reset: the next code is emitted without adding an entry.
  std::uint8_t firstCode = 0;
  std::uint32_t pixelsWritten = 0;
  // Set when AddEntry could not enlarge the table block.
  bool tableGrowFailed = false;

 private:
  std::uint64_t SkipExtension(std::uint64_t position) const;
  std::uint64_t SkipSubBlocks(std::uint64_t position) const;
  int ReadImageDescriptor(std::uint64_t position);
  static std::uint32_t ChoosePaletteCapacity(std::uint32_t colours);
  bool InTable(std::uint32_t code) const { return code < tableLength; }
  // Writes entry `code`'s string in place and returns its first byte; false (nothing
  // written) when it would run past the image.
  bool EmitString(std::uint32_t code, std::uint8_t& first);
  void CombinePixel(std::uint32_t position, std::uint8_t value);
  void ClearPixels(std::size_t count);
  bool AllocateTable(std::uint32_t bytes);

  bool imageFound_ = false;
};

}  // namespace vantorel
