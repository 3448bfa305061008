// The reference the decoder is checked against: Debian's giflib reading a GIF from
// memory (pixel indexes of the first image in stream order, and the raw LZW codes), and
// writing GIFs through its encoder. Test-only; each call owns its giflib handle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::testing::gif {

struct ReferenceImage {
  bool found = false;          // giflib read an image descriptor
  bool complete = false;       // and every pixel of it
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> colourTable;  // RGB triples of the table in use
  std::vector<std::uint8_t> pixels;       // the pixels giflib produced before any error
};

ReferenceImage DecodeWithGiflib(const std::vector<std::uint8_t>& gif);

// What the first image's LZW codes do, read by giflib's own code reader: clear codes
// after the first, codes that equal the next free table slot, and codes read while the
// table was full.
struct CodeCensus {
  bool read = false;
  int codes = 0;
  int midStreamClears = 0;
  int codesEqualToTableLength = 0;
  int codesWithFullTable = 0;
};

CodeCensus CensusWithGiflib(const std::vector<std::uint8_t>& gif);

// A picture for giflib's encoder: one image, written line by line as given.
struct ReferenceExtension {
  int label;                               // 0xF9, 0xFE, 0xFF or 0x01
  std::vector<std::vector<std::uint8_t>> blocks;  // sub-blocks, the fixed one first
};

struct ReferencePicture {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<std::uint8_t> globalTable;   // RGB triples; empty for none
  std::vector<ReferenceExtension> extensions;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  std::vector<std::uint8_t> localTable;    // RGB triples; empty for none
  std::vector<std::uint8_t> pixels;        // in stream order
};

// The GIF giflib writes (GIF89a); throws std::runtime_error if giflib refuses.
std::vector<std::uint8_t> EncodeWithGiflib(const ReferencePicture& picture);

}  // namespace vantorel::testing::gif
