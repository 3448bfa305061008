#include "skin/gif_decoder.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

#include "platform/fault_injection.h"

namespace vantorel {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kCommentLabel = 0xFE;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kPlainTextLabel = 0x01;

constexpr std::uint32_t kHeaderBytes = 6;
constexpr std::uint32_t kScreenDescriptorBytes = 7;
constexpr std::uint32_t kColourTableOffset = kHeaderBytes + kScreenDescriptorBytes;
constexpr std::uint32_t kImageDescriptorBytes = 10;
constexpr std::uint8_t kMaxCodeWidth = 12;
constexpr std::uint32_t kMaxTableBytes = GifDecoder::kMaxTableLength * 4;

std::uint32_t EntryLength(std::uint32_t entry) { return (entry >> 8) & 0xFFF; }
std::uint32_t EntryPrefix(std::uint32_t entry) { return entry >> 20; }
std::uint8_t EntryByte(std::uint32_t entry) { return static_cast<std::uint8_t>(entry); }

}  // namespace

void GifDecoder::SetData(std::span<const std::uint8_t> bytes) {
  ReleaseTable();
  imageFound_ = false;
  data = bytes.data();
  dataSize = bytes.size() <= std::numeric_limits<std::uint32_t>::max()
                 ? static_cast<std::uint32_t>(bytes.size())
                 : 0;
}

void GifDecoder::SetPixels(std::span<std::uint8_t> area) {
  pixels = area.data();
  pixelBytes = area.size();
}

int GifDecoder::ReadHeader() {
  imageFound_ = false;
  if (data == nullptr || dataSize < 11 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') {
    return 0;
  }
  const std::uint8_t packed = data[10];
  globalTableFlag = packed >> 7;
  globalTableBits = packed & 0x07;
  return 1;
}

int GifDecoder::FindImage() {
  imageFound_ = false;
  if (data == nullptr || dataSize < 11) return 0;
  std::uint64_t position = kColourTableOffset;
  if (globalTableFlag) position += 3u * (2u << globalTableBits);
  // The walk only moves forward and every step is checked against the end, so it
  // stops on any input; a block it does not know ends it with no image, since
  // nothing says how long such a block is.
  while (position < dataSize) {
    const std::uint8_t block = data[position];
    if (block == kExtensionIntroducer) {
      position = SkipExtension(position);
    } else if (block == kImageSeparator) {
      if (!ReadImageDescriptor(position)) return 0;
      paletteCapacity = ChoosePaletteCapacity(colourCount);
      imageFound_ = true;
      return 1;
    } else {
      return 0;
    }
  }
  return 0;
}

// Returns the position after the extension, or one at or past the end of the data when
// the extension is cut off or its label is unknown.
std::uint64_t GifDecoder::SkipExtension(std::uint64_t position) const {
  const std::uint64_t end = dataSize;
  if (position + 1 >= end) return end;
  switch (data[position + 1]) {
    case kGraphicControlLabel:
      // Introducer, label, size 4, four bytes, terminator; the standard fixes the size.
      return position + 8;
    case kCommentLabel:
      return SkipSubBlocks(position + 2) + 1;
    case kApplicationLabel:
      return SkipSubBlocks(position + 14) + 1;
    case kPlainTextLabel:
      return SkipSubBlocks(position + 15) + 1;
    default:
      return end;
  }
}

// Returns the position of the chain's zero terminator, or the end of the data when the
// chain runs past it.
std::uint64_t GifDecoder::SkipSubBlocks(std::uint64_t position) const {
  const std::uint64_t end = dataSize;
  while (position < end && data[position] != 0) position += data[position] + 1u;
  return std::min(position, end);
}

int GifDecoder::ReadImageDescriptor(std::uint64_t position) {
  if (kImageDescriptorBytes > dataSize || position > dataSize - kImageDescriptorBytes) return 0;
  const std::uint8_t* descriptor = data + position;
  imageWidth = descriptor[5] | (descriptor[6] << 8);
  imageHeight = descriptor[7] | (descriptor[8] << 8);
  const std::uint8_t packed = descriptor[9];
  localTableFlag = packed >> 7;
  localTableBits = packed & 0x07;

  std::uint64_t codeSize = position + kImageDescriptorBytes;
  if (localTableFlag) {
    colourCount = 2u << localTableBits;
    colourTable = descriptor + kImageDescriptorBytes;
    codeSize += 3u * colourCount;
  } else if (globalTableFlag) {
    // FindImage started behind the global table, so it lies inside the data.
    colourCount = 2u << globalTableBits;
    colourTable = data + kColourTableOffset;
  } else {
    // Without any table the bytes at offset 13 would be taken for colours; refuse.
    return 0;
  }
  if (codeSize >= dataSize) return 0;
  if (imageWidth == 0 || imageHeight == 0) return 0;
  const std::uint8_t minimumCodeSize = data[codeSize];
  // Pixel indexes must fit a byte; 0 would give a 1-bit code that never widens.
  if (minimumCodeSize < 1 || minimumCodeSize > 8) return 0;
  codeSizeByte = static_cast<std::uint32_t>(codeSize);
  readPos = codeSizeByte + 1;
  blockEnd = readPos;
  return 1;
}

std::uint32_t GifDecoder::ChoosePaletteCapacity(std::uint32_t colours) {
  if (colours <= 2) return 2;
  if (colours <= 16) return 16;
  return 256;
}

unsigned GifDecoder::BitsPerPixel() const {
  if (!imageFound_) return 0;
  return paletteCapacity == 2 ? 1 : paletteCapacity == 16 ? 4 : 8;
}

std::size_t GifDecoder::RowStride() const {
  // Widths are 16-bit, so a row is at most 65,536 bytes.
  const std::size_t bits = static_cast<std::size_t>(imageWidth) * BitsPerPixel();
  return (bits + 31) / 32 * 4;
}

std::size_t GifDecoder::PixelAreaBytes() const {
  // At most 65,536 × 65,535 bytes, which fits a 32-bit size.
  return RowStride() * imageHeight;
}

bool GifDecoder::AllocateTable(std::uint32_t bytes) {
  if (CheckFault(FaultPoint::Allocate)) return false;
  std::unique_ptr<std::uint32_t[]> block(new (std::nothrow) std::uint32_t[bytes / 4]);
  if (!block) return false;
  if (table) std::copy_n(table.get(), tableBytes / 4, block.get());
  table = std::move(block);
  tableBytes = bytes;
  return true;
}

// LZW over a table of single words: each entry knows its last byte, its length and its
// prefix entry, so a string is written from its last pixel backwards along the prefix
// links, straight into the rows, with no stack. The end-of-information code is never
// looked for: decoding stops as soon as the image is full. Codes the stream cannot
// mean (not yet defined, or a string longer than the pixels left) stop it early.
int GifDecoder::Decode() {
  if (!imageFound_ || paletteCapacity < colourCount) return 0;
  if (pixels == nullptr || pixelBytes < PixelAreaBytes()) return 0;
  // FindImage checked these; the data may have been swapped since.
  if (data == nullptr || codeSizeByte >= dataSize) return 0;
  const std::uint8_t minimumCodeSize = data[codeSizeByte];
  if (minimumCodeSize < 1 || minimumCodeSize > 8) return 0;

  codeWidth = initialCodeWidth = static_cast<std::uint8_t>(minimumCodeSize + 1);
  ReleaseTable();
  tableGrowFailed = false;
  const unsigned tableBits = std::max<unsigned>(initialCodeWidth, 8) + 2;
  if (!AllocateTable(1u << tableBits)) return 0;
  ResetTable();

  // From the first sub-block again, so that a decode can be repeated.
  readPos = blockEnd = codeSizeByte + 1;
  bitCount = 0;
  bitBuffer = 0;
  for (int i = 0; i < 4; ++i) FeedByte();

  const std::uint32_t total = imageWidth * imageHeight;
  pixelsWritten = 0;
  ClearPixels(PixelAreaBytes());

  std::uint32_t previous = 0;
  std::uint8_t first = 0;
  while (pixelsWritten != total) {
    const std::uint32_t code = ReadCode();
    if (code == clearCode) {
      ResetTable();
    } else if (firstCode) {
      if (!InTable(code)) break;
      firstCode = 0;
      if (!EmitString(code, first)) break;
      previous = code;
    } else if (InTable(code)) {
      std::uint8_t emitted = 0;
      if (!EmitString(code, emitted)) break;
      first = emitted;
      AddEntry(previous, first);
      previous = code;
    } else if (code == tableLength) {
      // The code this very step defines: the previous string plus its own first byte.
      AddEntry(previous, first);
      if (!InTable(code) || !EmitString(code, first)) break;
      previous = code;
    } else {
      break;
    }
    if (tableGrowFailed) return 0;
  }
  return 1;
}

void GifDecoder::FeedByte() {
  if (bitCount > 24) return;  // no room for another byte
  std::uint32_t byte = 0;
  if (readPos != kExhausted) {
    if (readPos == blockEnd) {
      // On a sub-block's size byte; 0 is the terminator, and so is the end of the data.
      const std::uint32_t size = readPos < dataSize ? data[readPos] : 0;
      if (size == 0) {
        readPos = kExhausted;
      } else {
        ++readPos;
        blockEnd = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{readPos} + size, dataSize));
      }
    }
    if (readPos != kExhausted) {
      if (readPos < dataSize) {
        byte = data[readPos++];
      } else {
        readPos = kExhausted;
      }
    }
  }
  bitBuffer |= byte << bitCount;
  bitCount = static_cast<std::uint8_t>(bitCount + 8);
}

std::uint32_t GifDecoder::ReadCode() {
  const std::uint32_t code = bitBuffer & ((1u << codeWidth) - 1);
  bitBuffer >>= codeWidth;
  bitCount = static_cast<std::uint8_t>(bitCount - codeWidth);
  while (bitCount <= 24) FeedByte();
  return code;
}

void GifDecoder::ResetTable() {
  if (!table) return;
  codeWidth = initialCodeWidth;
  tableLength = (1u << (initialCodeWidth - 1)) + 2;
  // The clear and end codes become roots too; the block always has room for them.
  for (std::uint32_t i = 0; i < tableLength; ++i) table[i] = (i & 0xFF) | (1u << 8);
  firstCode = 1;
  clearCode = tableLength - 2;
}

void GifDecoder::AddEntry(std::uint32_t prefix, std::uint8_t byte) {
  if (!table || tableLength >= kMaxTableLength || prefix >= tableLength) return;
  if (tableLength * 4 + 4 == tableBytes && tableBytes < kMaxTableBytes) {
    if (!AllocateTable(tableBytes * 2)) {
      tableGrowFailed = true;
      return;
    }
  }
  const std::uint32_t length = EntryLength(table[prefix]) + 1;
  table[tableLength] = byte | (length << 8) | (prefix << 20);
  ++tableLength;
  // Codes widen when the next one needs another bit, but never beyond the format's 12.
  if (tableLength == (1u << codeWidth) && codeWidth < kMaxCodeWidth) ++codeWidth;
}

bool GifDecoder::EmitString(std::uint32_t code, std::uint8_t& first) {
  std::uint32_t entry = table[code];
  const std::uint32_t count = EntryLength(entry);
  const std::uint32_t total = imageWidth * imageHeight;
  if (count > total - pixelsWritten) return false;
  for (std::uint32_t k = count; k-- > 0;) {
    entry = table[code];
    CombinePixel(pixelsWritten + k, EntryByte(entry));
    code = EntryPrefix(entry);
  }
  pixelsWritten += count;
  first = EntryByte(entry);
  return true;
}

// Pixels are or-ed into the cleared area. In 1- and 4-bit rows the left pixel takes the
// high bits; a 1-bit value is rotated into place, so index 1 lands on bit 7 - (q mod 8).
void GifDecoder::CombinePixel(std::uint32_t position, std::uint8_t value) {
  const std::uint32_t row = position / imageWidth;
  const std::uint32_t column = position % imageWidth;
  const std::size_t stride = RowStride();
  std::uint8_t* line = pixels + row * stride;
  switch (paletteCapacity) {
    case 256:
      line[column] |= value;
      break;
    case 16:
      line[column / 2] |= (column % 2 == 0) ? static_cast<std::uint8_t>(value << 4) : value;
      break;
    default:
      line[column / 8] |= std::rotr(value, static_cast<int>(1 + column % 8));
      break;
  }
}

void GifDecoder::ClearPixels(std::size_t count) { std::fill_n(pixels, count, std::uint8_t{0}); }

void GifDecoder::ReleaseTable() {
  table.reset();
  tableBytes = 0;
}

}  // namespace vantorel
