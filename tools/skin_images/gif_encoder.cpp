/*
 * Checks a palette picture, compresses its pixel indexes with LZW and wraps the result in the GIF
 * file layout. EncodeGif validates first, then passes the indexes to EncodeLzw, whose codes go
 * through a BitPacker, and cuts the byte stream with ToSubBlocks. The compressed data is complete
 * before the header is begun, so bad options throw before any output is assembled. The minimum
 * code size used for compression is also written to the file, because the decoder derives its
 * clear and end codes from it.
 */
#include "tools/skin_images/gif_encoder.h"

#include <bit>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantorel::tools {
namespace {

constexpr unsigned kMaxCodeWidth = 12;
constexpr std::uint32_t kCodeLimit = 1u << kMaxCodeWidth;

// Joins codes of varying width into bytes, the first code in the lowest bits. Codes 256 and 5 at 9
// bits each give bytes 0x00 and 0x0B, with two zero bits left waiting. A code must fit its width,
// or its upper bits would spill into the next code.
class BitPacker {
 public:
  void Put(std::uint32_t code, unsigned width) {
    // At most 7 bits wait between calls, so a 12-bit code fills no more than 19 of the 64.
    buffer_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(buffer_));
      buffer_ >>= 8;
      count_ -= 8;
    }
  }
  std::vector<std::uint8_t> Finish() {
    // The last partial byte goes out with zeros in its unused high bits.
    if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(buffer_));
    buffer_ = 0;
    count_ = 0;
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t buffer_ = 0;
  unsigned count_ = 0;
};

void AppendWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

// Classic LZW over a map from (prefix code, next byte) to code. The width rule mirrors
// the decoder's, which adds each entry one code later than the encoder: after a code is
// written, the width grows once the next code to be defined no longer fits it.
std::vector<std::uint8_t> EncodeLzw(std::span<const std::uint8_t> indexes,
                                    const LzwOptions& options) {
  const int m = options.minimumCodeSize;
  if (m < 1 || m > 8) throw std::invalid_argument("LZW minimum code size must be 1 to 8");
  // With m = 8, literals are 0 to 255, clear is 256, end is 257 and the first string gets 258.
  const std::uint32_t clearCode = 1u << m;
  const std::uint32_t endCode = clearCode + 1;
  for (std::uint8_t index : indexes) {
    if (index >= clearCode) {
      throw std::invalid_argument("pixel index " + std::to_string(index) +
                                  " does not fit the minimum code size");
    }
  }
  // An exclusive bound: 4095 makes 4094 the last code defined, 4096 lets 4095 be defined too.
  const std::uint32_t lastDefinable =
      options.tableFull == TableFull::kClearAt4095 ? kCodeLimit - 1 : kCodeLimit;

  BitPacker packer;
  std::unordered_map<std::uint32_t, std::uint32_t> strings;
  unsigned width = 0;
  std::uint32_t nextCode = 0;
  unsigned codesSinceClear = 0;
  auto reset = [&] {
    strings.clear();
    width = static_cast<unsigned>(m) + 1;
    nextCode = endCode + 1;
    codesSinceClear = 0;
  };
  auto emit = [&](std::uint32_t code) {
    packer.Put(code, width);
    ++codesSinceClear;
    // With m = 8, once code 511 is defined nextCode is 512; the next code still goes out in 9
    // bits, and the one after it in 10.
    if (nextCode >= (1u << width) && width < kMaxCodeWidth) ++width;
  };

  reset();
  emit(clearCode);
  // The opening clear was counted by emit; clearEvery counts only the codes after it.
  codesSinceClear = 0;
  if (indexes.empty()) {
    emit(endCode);
    return packer.Finish();
  }
  // The longest known string not yet written. For pixels 5 5 5 5 and m = 8 the codes are 256, 5,
  // 258, 5, 257: the first pair defines 258, which then stands for the next two pixels.
  std::uint32_t current = indexes[0];
  for (std::size_t i = 1; i < indexes.size(); ++i) {
    const std::uint8_t byte = indexes[i];
    // The prefix code has at most 12 bits, so the key fits in 20 bits and no two pairs share one.
    const std::uint32_t key = (current << 8) | byte;
    if (auto found = strings.find(key); found != strings.end()) {
      current = found->second;
      continue;
    }
    emit(current);
    const bool timeToClear = options.clearEvery != 0 && codesSinceClear >= options.clearEvery;
    if (!timeToClear && nextCode < lastDefinable) {
      strings.emplace(key, nextCode++);
    } else if (timeToClear || options.tableFull != TableFull::kKeepCodes) {
      // The clear code must go out at the old width, since the decoder falls back to the short
      // width only after reading it. With kKeepCodes and a full table neither branch runs, and
      // matching goes on with the strings already known.
      emit(clearCode);
      reset();
    }
    current = byte;
  }
  emit(current);
  emit(endCode);
  return packer.Finish();
}

std::vector<std::uint8_t> ToSubBlocks(std::span<const std::uint8_t> bytes,
                                      std::size_t blockSize) {
  // A size of 0 would never advance the loop, and one above 255 would not fit the length byte.
  if (blockSize < 1 || blockSize > 255) throw std::invalid_argument("sub-blocks hold 1 to 255 bytes");
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size() + bytes.size() / blockSize + 2);
  // 300 bytes become a block of 255, a block of 45 and the terminator, 303 bytes in all. Empty
  // input gives the terminator alone.
  for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
    const std::size_t n = std::min(blockSize, bytes.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
  return out;
}

std::vector<std::uint8_t> EncodeGif(const GifPicture& picture, GifVersion version,
                                    const LzwOptions& options) {
  const std::size_t colours = picture.palette.size() / 3;
  if (picture.palette.size() % 3 != 0 || colours < 2 || colours > 256 ||
      !std::has_single_bit(colours)) {
    throw std::invalid_argument("the palette must hold 2, 4, 8, ... or 256 RGB triples");
  }
  if (picture.width == 0 || picture.height == 0) throw std::invalid_argument("empty picture");
  if (picture.indexes.size() != std::size_t{picture.width} * picture.height) {
    throw std::invalid_argument("the picture needs width x height indexes");
  }
  for (std::uint8_t index : picture.indexes) {
    if (index >= colours) throw std::invalid_argument("pixel index outside the palette");
  }
  // 256 colours give 7, which makes the packed byte 0xF7; 2 colours give 0.
  const unsigned tableBits = static_cast<unsigned>(std::bit_width(colours)) - 2;  // 2^(bits+1)

  const std::vector<std::uint8_t> blocks = ToSubBlocks(EncodeLzw(picture.indexes, options));
  std::vector<std::uint8_t> out;
  out.reserve(13 + picture.palette.size() + 11 + blocks.size() + 1);
  for (char c : std::string_view(version == GifVersion::k87a ? "GIF87a" : "GIF89a")) {
    out.push_back(static_cast<std::uint8_t>(c));
  }
  AppendWord(out, picture.width);
  AppendWord(out, picture.height);
  // Global table present, colour resolution and table size both from the palette.
  out.push_back(static_cast<std::uint8_t>(0x80 | (tableBits << 4) | tableBits));
  out.push_back(0);  // background colour
  out.push_back(0);  // no aspect ratio
  out.insert(out.end(), picture.palette.begin(), picture.palette.end());

  out.push_back(0x2C);
  AppendWord(out, 0);
  AppendWord(out, 0);
  AppendWord(out, picture.width);
  AppendWord(out, picture.height);
  out.push_back(0);  // no local table, not interlaced
  out.push_back(static_cast<std::uint8_t>(options.minimumCodeSize));
  out.insert(out.end(), blocks.begin(), blocks.end());
  out.push_back(0x3B);
  return out;
}

}  // namespace vantorel::tools
