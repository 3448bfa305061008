// Hand-made GIF files for the decoder's tests: LZW codes packed at the widths a test
// names (or at the widths a decoder expects), cut into sub-blocks and wrapped in
// header, colour tables, extensions and image descriptor. Header-only; any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::testing::gif {

using Bytes = std::vector<std::uint8_t>;

// Codes packed least significant bit first, each at the width the caller gives.
class CodePacker {
 public:
  CodePacker& Put(std::uint32_t code, unsigned width) {
    buffer_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(buffer_));
      buffer_ >>= 8;
      count_ -= 8;
    }
    return *this;
  }
  Bytes Finish() const {
    Bytes out = bytes_;
    if (count_ > 0) out.push_back(static_cast<std::uint8_t>(buffer_));
    return out;
  }

 private:
  Bytes bytes_;
  std::uint64_t buffer_ = 0;
  unsigned count_ = 0;
};

// Codes at the widths a conforming decoder reads them: after a clear the width is m + 1;
// every code but the first after a clear defines one entry; the width grows when the
// table reaches 2^width entries and stops at 12 bits, where the table stops at 4096.
// Only codes already in the table (roots, above all) may be put.
class DecoderPacedCodes {
 public:
  explicit DecoderPacedCodes(unsigned minimumCodeSize) : m_(minimumCodeSize) { Clear(); }
  void Clear() {
    packer_.Put(1u << m_, width_ == 0 ? m_ + 1 : width_);
    width_ = m_ + 1;
    length_ = (1u << m_) + 2;
    first_ = true;
  }
  void Put(std::uint32_t code) {
    packer_.Put(code, width_);
    if (first_) {
      first_ = false;
      return;
    }
    if (length_ < 4096) ++length_;
    if (length_ == (1u << width_) && width_ < 12) ++width_;
  }
  unsigned width() const { return width_; }
  Bytes Finish() const { return packer_.Finish(); }

 private:
  unsigned m_;
  unsigned width_ = 0;
  std::uint32_t length_ = 0;
  bool first_ = true;
  CodePacker packer_;
};

inline Bytes SubBlocks(const Bytes& bytes, std::size_t blockSize = 255, bool terminator = true) {
  Bytes out;
  for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
    const std::size_t n = std::min(blockSize, bytes.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  if (terminator) out.push_back(0);
  return out;
}

// A colour table of 2^(bits + 1) entries whose colours differ by entry.
inline Bytes ColourTable(int bits, std::uint8_t salt = 0) {
  Bytes out;
  for (int i = 0; i < (2 << bits); ++i) {
    out.push_back(static_cast<std::uint8_t>(i + salt));
    out.push_back(static_cast<std::uint8_t>(255 - i));
    out.push_back(static_cast<std::uint8_t>(i * 7 + salt));
  }
  return out;
}

struct GifLayout {
  std::string signature = "GIF89a";
  std::uint16_t screenWidth = 0;   // 0: the image's width
  std::uint16_t screenHeight = 0;  // 0: the image's height
  int globalBits = 1;              // -1: no global table
  Bytes beforeImage;               // extensions, or any other blocks
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t width = 1;
  std::uint16_t height = 1;
  int localBits = -1;              // -1: no local table
  bool interlaced = false;
  std::uint8_t minimumCodeSize = 2;
  Bytes codes;                     // packed LZW codes
  std::size_t blockSize = 255;
  bool terminator = true;
  bool trailer = true;
};

inline void PutWord(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline Bytes BuildGif(const GifLayout& layout) {
  Bytes out(layout.signature.begin(), layout.signature.end());
  PutWord(out, layout.screenWidth ? layout.screenWidth : layout.width);
  PutWord(out, layout.screenHeight ? layout.screenHeight : layout.height);
  const bool global = layout.globalBits >= 0;
  out.push_back(static_cast<std::uint8_t>(global ? 0x80 | (layout.globalBits << 4) | layout.globalBits : 0));
  out.push_back(0);
  out.push_back(0);
  if (global) {
    const Bytes table = ColourTable(layout.globalBits);
    out.insert(out.end(), table.begin(), table.end());
  }
  out.insert(out.end(), layout.beforeImage.begin(), layout.beforeImage.end());
  out.push_back(0x2C);
  PutWord(out, layout.left);
  PutWord(out, layout.top);
  PutWord(out, layout.width);
  PutWord(out, layout.height);
  std::uint8_t packed = layout.interlaced ? 0x40 : 0;
  if (layout.localBits >= 0) packed |= static_cast<std::uint8_t>(0x80 | layout.localBits);
  out.push_back(packed);
  if (layout.localBits >= 0) {
    const Bytes table = ColourTable(layout.localBits, 100);
    out.insert(out.end(), table.begin(), table.end());
  }
  out.push_back(layout.minimumCodeSize);
  const Bytes blocks = SubBlocks(layout.codes, layout.blockSize, layout.terminator);
  out.insert(out.end(), blocks.begin(), blocks.end());
  if (layout.trailer) out.push_back(0x3B);
  return out;
}

inline Bytes GraphicControlExtension(std::uint8_t transparentIndex) {
  return {0x21, 0xF9, 0x04, 0x01, 0x0A, 0x00, transparentIndex, 0x00};
}

inline Bytes CommentExtension(const std::vector<std::string>& blocks) {
  Bytes out = {0x21, 0xFE};
  for (const std::string& block : blocks) {
    out.push_back(static_cast<std::uint8_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
  }
  out.push_back(0);
  return out;
}

inline Bytes ApplicationExtension() {
  Bytes out = {0x21, 0xFF, 0x0B};
  const std::string id = "NETSCAPE2.0";
  out.insert(out.end(), id.begin(), id.end());
  const Bytes loop = {0x03, 0x01, 0x00, 0x00, 0x00};
  out.insert(out.end(), loop.begin(), loop.end());
  return out;
}

inline Bytes PlainTextExtension(const std::vector<std::string>& blocks) {
  Bytes out = {0x21, 0x01, 0x0C, 0, 0, 0, 0, 40, 0, 10, 0, 8, 8, 1, 0};
  for (const std::string& block : blocks) {
    out.push_back(static_cast<std::uint8_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
  }
  out.push_back(0);
  return out;
}

}  // namespace vantorel::testing::gif
