// A small GIF writer for the skin images and the decoder's test corpus: one image at
// (0, 0) with a global colour table, no extensions, not interlaced. Pure functions over
// caller-owned buffers; any thread. Bad input throws std::invalid_argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vantorel::tools {

// What the encoder does once the string table holds its last 12-bit code.
enum class TableFull {
  kClearAt4095,  // clear before code 4095 is defined, as most encoders do
  kClearAt4096,  // define code 4095 as well, then clear
  kKeepCodes,    // never clear: go on with 12-bit codes and a frozen table
};

struct LzwOptions {
  int minimumCodeSize = 8;       // 2 to 8 (1 is accepted for 2-colour images)
  unsigned clearEvery = 0;       // also clear after this many codes since a clear; 0 never
  TableFull tableFull = TableFull::kClearAt4095;
};

// The LZW code stream for `indexes`, packed least significant bit first: a clear code,
// the codes, the end code. Every index must be below 2^minimumCodeSize.
std::vector<std::uint8_t> EncodeLzw(std::span<const std::uint8_t> indexes,
                                    const LzwOptions& options);

// `bytes` cut into data sub-blocks of at most `blockSize` (1 to 255) bytes, followed by
// the zero-length terminator.
std::vector<std::uint8_t> ToSubBlocks(std::span<const std::uint8_t> bytes,
                                      std::size_t blockSize = 255);

enum class GifVersion { k87a, k89a };

struct GifPicture {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  // RGB triples; 2, 4, 8, ... or 256 of them.
  std::vector<std::uint8_t> palette;
  // width × height indexes into the palette, top row first.
  std::vector<std::uint8_t> indexes;
};

// A complete GIF file for `picture`.
std::vector<std::uint8_t> EncodeGif(const GifPicture& picture, GifVersion version,
                                    const LzwOptions& options = {});

}  // namespace vantorel::tools
