#include "skin/gif_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "tests/gif/gif_stream_builder.h"
#include "tests/test_support.h"

namespace vantorel {
namespace {

using testing::gif::ApplicationExtension;
using testing::gif::BuildGif;
using testing::gif::Bytes;
using testing::gif::CodePacker;
using testing::gif::CommentExtension;
using testing::gif::DecoderPacedCodes;
using testing::gif::GifLayout;
using testing::gif::GraphicControlExtension;
using testing::gif::PlainTextExtension;

constexpr std::uint8_t kCanary = 0xCD;
constexpr std::size_t kCanaryBytes = 16;

// The outcome of the caller's sequence over one GIF, with the GIF in a heap block of
// exactly its size (so a read past the end trips the address sanitizer) and the pixel
// area followed by canary bytes (so a write past it shows under Wine too).
struct DecodeRun {
  std::unique_ptr<std::uint8_t[]> gif;
  GifDecoder decoder;
  int header = 0;
  int found = 0;
  int decoded = 0;
  Bytes area;
  bool canaryIntact = true;
};

DecodeRun RunDecoder(const Bytes& bytes, std::uint8_t prefill = 0xAA) {
  DecodeRun run;
  run.gif.reset(new std::uint8_t[bytes.size() + 1]);
  if (!bytes.empty()) std::memcpy(run.gif.get(), bytes.data(), bytes.size());
  run.decoder.SetData({run.gif.get(), bytes.size()});
  run.header = run.decoder.ReadHeader();
  if (!run.header) return run;
  run.found = run.decoder.FindImage();
  if (!run.found) return run;
  const std::size_t size = run.decoder.PixelAreaBytes();
  run.area.assign(size + kCanaryBytes, prefill);
  std::fill(run.area.begin() + static_cast<std::ptrdiff_t>(size), run.area.end(), kCanary);
  run.decoder.SetPixels({run.area.data(), size});
  run.decoded = run.decoder.Decode();
  for (std::size_t i = size; i < run.area.size(); ++i) run.canaryIntact &= run.area[i] == kCanary;
  run.area.resize(size);
  return run;
}

// The pixel indexes of a decoded image, read back from its padded rows.
Bytes Indexes(const GifDecoder& d, const Bytes& area) {
  const std::size_t stride = d.RowStride();
  Bytes out;
  for (std::uint32_t y = 0; y < d.imageHeight; ++y) {
    for (std::uint32_t x = 0; x < d.imageWidth; ++x) {
      switch (d.BitsPerPixel()) {
        case 8: out.push_back(area[y * stride + x]); break;
        case 4: {
          const std::uint8_t byte = area[y * stride + x / 2];
          out.push_back(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
          break;
        }
        default: out.push_back((area[y * stride + x / 8] >> (7 - x % 8)) & 1); break;
      }
    }
  }
  return out;
}

Bytes Indexes(const DecodeRun& run) { return Indexes(run.decoder, run.area); }

Bytes RootCodes(const Bytes& pixels, unsigned minimumCodeSize) {
  DecoderPacedCodes codes(minimumCodeSize);
  for (std::uint8_t p : pixels) codes.Put(p);
  return codes.Finish();
}

struct WidthCode {
  std::uint32_t code;
  unsigned width;
};

Bytes Pack(const std::vector<WidthCode>& codes) {
  CodePacker packer;
  for (const WidthCode& c : codes) packer.Put(c.code, c.width);
  return packer.Finish();
}

// A 4-colour image of one row, minimum code size 2 (clear code 4, first free code 6).
GifLayout FourColourRow(std::uint16_t width, Bytes codes) {
  GifLayout layout;
  layout.globalBits = 1;
  layout.width = width;
  layout.height = 1;
  layout.codes = std::move(codes);
  return layout;
}

// ---------------------------------------------------------------------------------------
// The skin images

struct SkinCase {
  const char* file;
  const char* signature;
  std::uint32_t width;
  std::uint32_t colours;
  std::size_t stride;
};

const SkinCase kSkins[] = {
    {"resources/skin.gif", "GIF87a", 437, 256, 440},
    {"resources/skinbg.gif", "GIF89a", 64, 64, 64},
    {"resources/skintm.gif", "GIF89a", 10, 32, 12},
};

Bytes ReadSkin(const char* file) {
  Bytes bytes = testing::ReadFileBytes(testing::SourcePath(file));
  EXPECT_FALSE(bytes.empty()) << file;
  return bytes;
}

TEST(GifDecoderSkins, EachDecodesWholeIntoEightBitRowsOfItsOwnSize) {
  for (const SkinCase& skin : kSkins) {
    SCOPED_TRACE(skin.file);
    const Bytes bytes = ReadSkin(skin.file);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), skin.signature);
    const DecodeRun run = RunDecoder(bytes);
    ASSERT_EQ(run.decoded, 1);
    const GifDecoder& d = run.decoder;
    EXPECT_EQ(d.imageWidth, skin.width);
    EXPECT_EQ(d.imageHeight, 30u);
    EXPECT_EQ(d.colourCount, skin.colours);
    EXPECT_EQ(d.paletteCapacity, 256u);
    EXPECT_EQ(d.RowStride(), skin.stride);
    EXPECT_EQ(d.colourTable, run.gif.get() + 13);
    EXPECT_EQ(d.pixelsWritten, skin.width * 30);
    EXPECT_TRUE(run.canaryIntact);
    for (std::uint32_t y = 0; y < 30; ++y) {
      for (std::size_t x = 0; x < skin.stride; ++x) {
        const std::uint8_t v = run.area[y * skin.stride + x];
        if (x >= skin.width) {
          ASSERT_EQ(v, 0) << "padding at row " << y;
        } else {
          ASSERT_LT(v, skin.colours) << "at " << x << "," << y;
        }
      }
    }
  }
}

// The title fill tile continues the strip's band: row for row the same colour as the
// plain end of the caption, so the title bar reads as one piece.
TEST(GifDecoderSkins, TitleTileMatchesTheStripsBand) {
  const Bytes stripBytes = ReadSkin("resources/skin.gif");
  const Bytes tileBytes = ReadSkin("resources/skintm.gif");
  const DecodeRun strip = RunDecoder(stripBytes);
  const DecodeRun tile = RunDecoder(tileBytes);
  ASSERT_EQ(strip.decoded, 1);
  ASSERT_EQ(tile.decoded, 1);
  auto colour = [](const DecodeRun& run, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t index = run.area[y * run.decoder.RowStride() + x];
    const std::uint8_t* rgb = run.decoder.colourTable + 3 * index;
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
  };
  for (std::uint32_t y = 0; y < 30; ++y) {
    for (std::uint32_t x = 0; x < 10; ++x) {
      ASSERT_EQ(colour(tile, x, y), colour(strip, 426, y)) << "row " << y;
      ASSERT_EQ(colour(tile, x, y), colour(strip, 400 + x, y)) << "row " << y;
    }
  }
}

// Fine noise that tiles: the step across the wrap-around is no larger than the steps
// between neighbours inside the tile.
TEST(GifDecoderSkins, BackgroundTileHasNoSeams) {
  const Bytes bytes = ReadSkin("resources/skinbg.gif");
  const DecodeRun run = RunDecoder(bytes);
  ASSERT_EQ(run.decoded, 1);
  auto grey = [&](std::uint32_t x, std::uint32_t y) {
    return static_cast<int>(run.decoder.colourTable[3 * run.area[(y % 30) * 64 + (x % 64)]]);
  };
  double inside = 0, across = 0, downInside = 0, downAcross = 0;
  int distinct[256] = {};
  for (std::uint32_t y = 0; y < 30; ++y) {
    for (std::uint32_t x = 0; x < 63; ++x) inside += std::abs(grey(x, y) - grey(x + 1, y));
    across += std::abs(grey(63, y) - grey(0, y));
  }
  for (std::uint32_t x = 0; x < 64; ++x) {
    for (std::uint32_t y = 0; y < 29; ++y) {
      downInside += std::abs(grey(x, y) - grey(x, y + 1));
      distinct[grey(x, y)] = 1;
    }
    downAcross += std::abs(grey(x, 29) - grey(x, 0));
  }
  EXPECT_LE(across / 30, 1.5 * inside / (63 * 30));
  EXPECT_LE(downAcross / 64, 1.5 * downInside / (64 * 29));
  int levels = 0;
  for (int used : distinct) levels += used;
  EXPECT_GE(levels, 8) << "a noise, not a flat fill";
}

// As the frame loads them: one decoder for the three images in turn.
TEST(GifDecoderSkins, OneDecoderServesTheThreeInTurn) {
  GifDecoder shared;
  for (const SkinCase& skin : kSkins) {
    SCOPED_TRACE(skin.file);
    const Bytes bytes = ReadSkin(skin.file);
    shared.SetData(bytes);
    ASSERT_EQ(shared.ReadHeader(), 1);
    ASSERT_EQ(shared.FindImage(), 1);
    Bytes area(shared.PixelAreaBytes());
    shared.SetPixels(area);
    ASSERT_EQ(shared.Decode(), 1);
    EXPECT_NE(shared.table, nullptr);
    shared.ReleaseTable();
    EXPECT_EQ(shared.table, nullptr);
    EXPECT_EQ(area, RunDecoder(bytes).area);
  }
}

// ---------------------------------------------------------------------------------------
// Row layouts

struct LayoutCase {
  const char* what;
  int globalBits;
  std::uint16_t width;
  std::uint16_t height;
  Bytes pixels;
  std::uint32_t capacity;
  Bytes rows;  // the whole pixel area, padding included
};

TEST(GifDecoderRows, PackOneFourOrEightBitsPerPixelWithWordPadding) {
  const std::vector<LayoutCase> cases = {
      {"2 colours: 1 bit, 33 pixels padded to 64", 0, 33, 1,
       {1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
        1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1},
       2, {0xB1, 0x00, 0xFF, 0x55, 0x80, 0, 0, 0}},
      {"4 colours: 4 bits, 3 pixels padded to 8", 1, 3, 2, {1, 2, 3, 3, 0, 1},
       16, {0x12, 0x30, 0, 0, 0x30, 0x10, 0, 0}},
      {"8 colours: still 4 bits", 2, 2, 1, {7, 5}, 16, {0x75, 0, 0, 0}},
      {"16 colours: 4 bits, 9 pixels padded to 16", 3, 9, 1, {1, 2, 3, 4, 5, 6, 7, 8, 15},
       16, {0x12, 0x34, 0x56, 0x78, 0xF0, 0, 0, 0}},
      {"32 colours: 8 bits, 5 pixels padded to 8", 4, 5, 2, {31, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       256, {31, 1, 2, 3, 4, 0, 0, 0, 5, 6, 7, 8, 9, 0, 0, 0}},
      {"256 colours: 8 bits, 4 pixels need no padding", 7, 4, 1, {255, 128, 0, 7},
       256, {255, 128, 0, 7}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    GifLayout layout;
    layout.globalBits = c.globalBits;
    layout.width = c.width;
    layout.height = c.height;
    layout.minimumCodeSize = static_cast<std::uint8_t>(std::max(2, c.globalBits + 1));
    layout.codes = RootCodes(c.pixels, layout.minimumCodeSize);
    // The area starts full of set bits, so a pixel or padding left uncleared shows.
    const DecodeRun run = RunDecoder(BuildGif(layout), 0xFF);
    ASSERT_EQ(run.decoded, 1);
    EXPECT_EQ(run.decoder.paletteCapacity, c.capacity);
    EXPECT_EQ(run.decoder.colourCount, 2u << c.globalBits);
    EXPECT_EQ(run.area, c.rows);
    EXPECT_TRUE(run.canaryIntact);
  }
}

TEST(GifDecoderRows, StrideAndAreaSizeFollowTheBitDepth) {
  struct Case {
    int globalBits;
    std::uint16_t width;
    std::uint16_t height;
    std::size_t stride;
  };
  for (const Case& c : {Case{0, 1, 3, 4}, Case{0, 32, 3, 4}, Case{0, 33, 3, 8}, Case{1, 8, 2, 4},
                        Case{3, 9, 2, 8}, Case{4, 437, 30, 440}, Case{7, 10, 30, 12},
                        Case{7, 65535, 2, 65536}}) {
    SCOPED_TRACE(::testing::Message() << c.globalBits << " bits, " << c.width << " wide");
    GifLayout layout;
    layout.globalBits = c.globalBits;
    layout.width = c.width;
    layout.height = c.height;
    GifDecoder d;
    const Bytes bytes = BuildGif(layout);
    d.SetData(bytes);
    ASSERT_EQ(d.ReadHeader(), 1);
    ASSERT_EQ(d.FindImage(), 1);
    EXPECT_EQ(d.RowStride(), c.stride);
    EXPECT_EQ(d.PixelAreaBytes(), c.stride * c.height);
  }
}

// ---------------------------------------------------------------------------------------
// The LZW stream

TEST(GifDecoderLzw, CodeEqualToTableLengthIsThePreviousStringPlusItsFirstByte) {
  // 1, 2 (defines 6 = 1 2), 6 (defines 7 = 2 1; 8 entries: codes widen to 4 bits), then
  // 8, the very code this step defines: 6 plus 6's first byte = 1 2 1. The 7 read at 4
  // bits after it is 2 1 only if the width grew and the entries are as said.
  const DecodeRun run = RunDecoder(
      BuildGif(FourColourRow(9, Pack({{4, 3}, {1, 3}, {2, 3}, {6, 3}, {8, 4}, {7, 4}}))));
  ASSERT_EQ(run.decoded, 1);
  EXPECT_EQ(Indexes(run), (Bytes{1, 2, 1, 2, 1, 2, 1, 2, 1}));
}

TEST(GifDecoderLzw, RunsOfOnePixelBuildOnThemselves) {
  // 1, then 6 and 7, each defined by its own step: 1, 1 1, 1 1 1.
  const DecodeRun run = RunDecoder(BuildGif(FourColourRow(6, Pack({{4, 3}, {1, 3}, {6, 3}, {7, 3}}))));
  ASSERT_EQ(run.decoded, 1);
  EXPECT_EQ(Indexes(run), (Bytes{1, 1, 1, 1, 1, 1}));
}

TEST(GifDecoderLzw, ClearCodeMidStreamResetsTableAndWidth) {
  // The table reaches 8 entries and codes widen to 4 bits; the clear code (read at 4
  // bits) brings back 3-bit codes, and the code after it defines nothing: the second 3
  // defines 6 anew as 3 3, which the last code shows.
  const DecodeRun run = RunDecoder(BuildGif(
      FourColourRow(8, Pack({{4, 3}, {1, 3}, {2, 3}, {6, 3}, {4, 4}, {3, 3}, {3, 3}, {6, 3}}))));
  ASSERT_EQ(run.decoded, 1);
  EXPECT_EQ(Indexes(run), (Bytes{1, 2, 1, 2, 3, 3, 3, 3}));
}

TEST(GifDecoderLzw, EntriesKeepTheirStringsAsTheTableGrowsAndFills) {
  // Roots only, with no clear code after the first, until the table is full at 4,096
  // entries: each step defines entry E as the pixels E - f and E - f + 1, f being the
  // first free code. Then codes naming the entries on either side of each power of two
  // (where the table's block grows and codes widen), the last entry, and roots again,
  // all read at 12 bits: every one must still spell its two pixels.
  struct Case {
    std::uint8_t minimumCodeSize;
    int colourBits;
  };
  for (const Case& c : {Case{2, 1}, Case{8, 7}}) {
    SCOPED_TRACE(::testing::Message() << "minimum code size " << int{c.minimumCodeSize});
    const std::uint32_t firstFree = (1u << c.minimumCodeSize) + 2;
    const std::uint32_t roots = 1u << c.minimumCodeSize;
    Bytes pixels;
    for (std::uint32_t i = 0; i < GifDecoder::kMaxTableLength - firstFree + 1; ++i) {
      pixels.push_back(static_cast<std::uint8_t>((i * 7 + i / roots) % roots));
    }
    const Bytes rootPixels = pixels;
    DecoderPacedCodes codes(c.minimumCodeSize);
    for (std::uint8_t p : rootPixels) codes.Put(p);
    ASSERT_EQ(codes.width(), 12u);
    std::vector<std::uint32_t> named;
    for (std::uint32_t power = 256; power <= 4096; power *= 2) {
      for (std::uint32_t e : {power - 2, power - 1, power}) {
        if (e >= firstFree && e < GifDecoder::kMaxTableLength) named.push_back(e);
      }
    }
    named.push_back(firstFree);
    for (std::uint32_t e : named) {
      codes.Put(e);
      pixels.push_back(rootPixels[e - firstFree]);
      pixels.push_back(rootPixels[e - firstFree + 1]);
    }
    for (std::uint8_t p : Bytes{1, 0, 1}) {
      codes.Put(p);
      pixels.push_back(p);
    }
    GifLayout layout;
    layout.globalBits = c.colourBits;
    layout.width = static_cast<std::uint16_t>(pixels.size());
    layout.minimumCodeSize = c.minimumCodeSize;
    layout.codes = codes.Finish();
    const DecodeRun run = RunDecoder(BuildGif(layout));
    ASSERT_EQ(run.decoded, 1);
    EXPECT_TRUE(run.canaryIntact);
    EXPECT_EQ(Indexes(run), pixels);
  }
}

TEST(GifDecoderLzw, SubBlockBoundariesDoNotMatter) {
  Bytes pixels;
  for (int i = 0; i < 300; ++i) pixels.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? i % 4 : 2));
  GifLayout layout = FourColourRow(300, RootCodes(pixels, 2));
  for (std::size_t blockSize : {1u, 2u, 7u, 254u, 255u}) {
    SCOPED_TRACE(blockSize);
    layout.blockSize = blockSize;
    const DecodeRun run = RunDecoder(BuildGif(layout));
    ASSERT_EQ(run.decoded, 1);
    EXPECT_EQ(Indexes(run), pixels);
  }
}

TEST(GifDecoderLzw, DataEndingEarlyAreFollowedByZeroBytes) {
  // Codes 4 1 2 3 at 3 bits and 1 at 4 bits fill exactly two bytes; after them only
  // zero bits come, read as code 0, one pixel 0 each, until the image is full.
  const Bytes codes = Pack({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}});
  ASSERT_EQ(codes.size(), 2u);
  const Bytes expected = {1, 2, 3, 1, 0, 0, 0, 0, 0, 0};

  GifLayout early = FourColourRow(10, codes);
  const Bytes terminated = BuildGif(early);
  // The same sub-block claiming 5 bytes, with the file ending after the first 2.
  Bytes cut = terminated;
  const std::size_t blockStart = cut.size() - 5;  // size byte, 2 codes, terminator, trailer
  ASSERT_EQ(cut[blockStart], 2);
  cut[blockStart] = 5;
  cut.resize(blockStart + 3);

  for (const auto& [what, bytes] : {std::pair{"zero-length sub-block", terminated},
                                    std::pair{"file cut inside a sub-block", cut}}) {
    SCOPED_TRACE(what);
    const DecodeRun run = RunDecoder(bytes);
    ASSERT_EQ(run.decoded, 1);
    // Pixel 0 is also what the cleared area holds: the count shows the zeros were decoded.
    EXPECT_EQ(run.decoder.pixelsWritten, 10u);
    EXPECT_EQ(Indexes(run), expected);
  }
}

// ---------------------------------------------------------------------------------------
// Blocks around the image

TEST(GifDecoderBlocks, ExtensionsBeforeTheImageAreSkippedWhole) {
  const Bytes pixels = {2, 2, 0, 1, 3, 2};
  GifLayout plain = FourColourRow(6, RootCodes(pixels, 2));
  const Bytes all = [] {
    Bytes out = GraphicControlExtension(2);
    for (const Bytes& part : {CommentExtension({"a", std::string(255, 'x'), "zz"}),
                              ApplicationExtension(), PlainTextExtension({"Vantorel", "!"})}) {
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }();
  struct Case {
    const char* what;
    Bytes blocks;
  };
  const std::vector<Case> cases = {
      {"graphic control, transparent index 2", GraphicControlExtension(2)},
      {"comment of three sub-blocks", CommentExtension({"a", std::string(255, 'x'), "zz"})},
      {"empty comment", CommentExtension({})},
      {"application (loop count)", ApplicationExtension()},
      {"plain text of two sub-blocks", PlainTextExtension({"Vantorel", "!"})},
      {"all four in a row", all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GifLayout layout = plain;
    layout.beforeImage = c.blocks;
    const DecodeRun run = RunDecoder(BuildGif(layout));
    ASSERT_EQ(run.decoded, 1);
    EXPECT_EQ(run.decoder.imageWidth, 6u);
    // The transparent index is a colour like any other.
    EXPECT_EQ(Indexes(run), pixels);
  }
}

TEST(GifDecoderBlocks, InterlacedImageKeepsItsRowsInStreamOrder) {
  Bytes pixels;
  for (int row = 0; row < 5; ++row) {
    for (int x = 0; x < 3; ++x) pixels.push_back(static_cast<std::uint8_t>(row * 3 + x));
  }
  GifLayout layout;
  layout.globalBits = 3;
  layout.width = 3;
  layout.height = 5;
  layout.minimumCodeSize = 4;
  layout.codes = RootCodes(pixels, 4);
  layout.interlaced = true;
  const DecodeRun run = RunDecoder(BuildGif(layout));
  ASSERT_EQ(run.decoded, 1);
  EXPECT_EQ(Indexes(run), pixels);
}

TEST(GifDecoderBlocks, ImageSmallerThanTheScreenAndOffsetKeepsItsOwnSize) {
  GifLayout layout = FourColourRow(3, RootCodes({3, 1, 2}, 2));
  layout.screenWidth = 320;
  layout.screenHeight = 200;
  layout.left = 17;
  layout.top = 9;
  const DecodeRun run = RunDecoder(BuildGif(layout));
  ASSERT_EQ(run.decoded, 1);
  EXPECT_EQ(run.decoder.imageWidth, 3u);
  EXPECT_EQ(run.decoder.imageHeight, 1u);
  EXPECT_EQ(run.area.size(), 4u);
  EXPECT_EQ(Indexes(run), (Bytes{3, 1, 2}));
}

TEST(GifDecoderBlocks, LocalColourTableIsTheOneInUse) {
  struct Case {
    const char* what;
    int globalBits;
  };
  for (const Case& c : {Case{"beside a 2-colour global table", 0}, Case{"with no global table", -1}}) {
    SCOPED_TRACE(c.what);
    GifLayout layout;
    layout.globalBits = c.globalBits;
    layout.localBits = 4;
    layout.width = 3;
    layout.minimumCodeSize = 5;
    layout.codes = RootCodes({31, 0, 17}, 5);
    const Bytes bytes = BuildGif(layout);
    const DecodeRun run = RunDecoder(bytes);
    ASSERT_EQ(run.decoded, 1);
    EXPECT_EQ(run.decoder.colourCount, 32u);
    EXPECT_EQ(run.decoder.paletteCapacity, 256u);
    const std::size_t descriptor = 13 + (c.globalBits >= 0 ? 3u * (2u << c.globalBits) : 0);
    ASSERT_EQ(bytes[descriptor], 0x2C);
    EXPECT_EQ(run.decoder.colourTable, run.gif.get() + descriptor + 10);
    EXPECT_EQ(Bytes(run.decoder.colourTable, run.decoder.colourTable + 96),
              testing::gif::ColourTable(4, 100));
    EXPECT_EQ(Indexes(run), (Bytes{31, 0, 17}));
  }
}

// ---------------------------------------------------------------------------------------
// Input outside what the decoder handles: no image, never a read outside the data

TEST(GifDecoderRejects, MalformedFilesGiveNoImage) {
  const Bytes valid = BuildGif(FourColourRow(3, RootCodes({1, 2, 3}, 2)));
  ASSERT_EQ(RunDecoder(valid).decoded, 1);
  const std::size_t descriptor = 13 + 12;
  ASSERT_EQ(valid[descriptor], 0x2C);
  auto with = [&](std::size_t at, Bytes bytes) {
    Bytes out = valid;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
    return out;
  };
  auto changed = [&](std::size_t at, std::uint8_t value) {
    Bytes out = valid;
    out[at] = value;
    return out;
  };
  auto cut = [&](std::size_t size) {
    return Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
  };
  // The blocks before the image, then `tail` as the data's last bytes.
  // (Appended a byte at a time: GCC 12's i686 build takes the inlined insert for an
  // overflow of the 25 bytes cut, a false alarm.)
  auto endingWith = [&](const Bytes& tail) {
    Bytes out = cut(descriptor);
    for (std::uint8_t b : tail) out.push_back(b);
    return out;
  };
  GifLayout noTables = FourColourRow(3, RootCodes({1, 2, 3}, 2));
  noTables.globalBits = -1;

  struct Case {
    const char* what;
    Bytes bytes;
    int header;  // what ReadHeader returns; FindImage then gives 0
  };
  const std::vector<Case> cases = {
      {"empty", {}, 0},
      {"ten bytes", cut(10), 0},
      {"no GIF signature", changed(0, 'J'), 0},
      {"header only, table cut", cut(11), 1},
      {"nothing after the global table", cut(descriptor), 1},
      {"trailer before the image", with(descriptor, {0x3B}), 1},
      {"unknown block byte", with(descriptor, {0x00}), 1},
      {"unknown extension label", with(descriptor, {0x21, 0x02, 0x01, 0x00, 0x00}), 1},
      {"extension introducer as the last byte", endingWith({0x21}), 1},
      {"comment chain running past the end", with(descriptor, {0x21, 0xFE, 0xF0, 'a', 'b'}), 1},
      {"graphic control cut short", endingWith({0x21, 0xF9, 0x04}), 1},
      {"image descriptor cut short", cut(descriptor + 9), 1},
      {"code size byte missing", cut(descriptor + 10), 1},
      {"local table cut short", [&] { Bytes b = changed(descriptor + 9, 0x87); b.resize(descriptor + 10 + 100); return b; }(), 1},
      {"no colour table at all", BuildGif(noTables), 1},
      {"zero width", changed(descriptor + 5, 0), 1},
      {"zero height", changed(descriptor + 7, 0), 1},
      {"minimum code size 0", changed(descriptor + 10, 0), 1},
      {"minimum code size 9", changed(descriptor + 10, 9), 1},
      {"minimum code size 12", changed(descriptor + 10, 12), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodeRun run = RunDecoder(c.bytes);
    EXPECT_EQ(run.header, c.header);
    EXPECT_EQ(run.found, 0);
    // Whatever FindImage read of the descriptor before it gave up, Decode refuses.
    Bytes area(4096, 0xAA);
    run.decoder.SetPixels(area);
    EXPECT_EQ(run.decoder.Decode(), 0);
    EXPECT_EQ(area, Bytes(4096, 0xAA));
  }
}

TEST(GifDecoderRejects, CodesTheStreamCannotMeanStopTheDecodeKeepingItsPixels) {
  struct Case {
    const char* what;
    std::uint16_t width;
    std::vector<WidthCode> codes;
    Bytes written;  // the pixels before the stop
  };
  const std::vector<Case> cases = {
      {"a code beyond the next free one", 4, {{4, 3}, {1, 3}, {7, 3}}, {1}},
      {"an undefined code right after a clear", 4, {{4, 3}, {6, 3}}, {}},
      {"an undefined code after a mid-stream clear", 4, {{4, 3}, {2, 3}, {4, 3}, {7, 3}}, {2}},
      {"a string running past the image", 3, {{4, 3}, {1, 3}, {2, 3}, {6, 3}}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodeRun run = RunDecoder(BuildGif(FourColourRow(c.width, Pack(c.codes))));
    ASSERT_EQ(run.decoded, 1);
    EXPECT_TRUE(run.canaryIntact);
    ASSERT_EQ(run.decoder.pixelsWritten, c.written.size());
    Bytes expected = c.written;
    expected.resize(c.width, 0);
    EXPECT_EQ(Indexes(run), expected);
  }
}

TEST(GifDecoderRejects, DecodeRefusesWithoutImageOrRoomAndWritesNothing) {
  const Bytes bytes = BuildGif(FourColourRow(9, RootCodes({1, 2, 3, 1, 2, 3, 1, 2, 3}, 2)));
  auto prepared = [&](GifDecoder& d) {
    d.SetData(bytes);
    ASSERT_EQ(d.ReadHeader(), 1);
    ASSERT_EQ(d.FindImage(), 1);
    ASSERT_EQ(d.PixelAreaBytes(), 8u);
  };
  {
    SCOPED_TRACE("area one byte short");
    GifDecoder d;
    prepared(d);
    Bytes area(8, 0xAA);
    d.SetPixels({area.data(), 7});
    EXPECT_EQ(d.Decode(), 0);
    EXPECT_EQ(area, Bytes(8, 0xAA));
  }
  {
    SCOPED_TRACE("no area");
    GifDecoder d;
    prepared(d);
    EXPECT_EQ(d.Decode(), 0);
  }
  {
    SCOPED_TRACE("FindImage not run");
    GifDecoder d;
    d.SetData(bytes);
    ASSERT_EQ(d.ReadHeader(), 1);
    Bytes area(8, 0xAA);
    d.SetPixels(area);
    EXPECT_EQ(d.Decode(), 0);
    EXPECT_EQ(area, Bytes(8, 0xAA));
  }
  {
    SCOPED_TRACE("palette larger than the rows can address");
    GifDecoder d;
    prepared(d);
    d.paletteCapacity = 2;
    Bytes area(8, 0xAA);
    d.SetPixels(area);
    EXPECT_EQ(d.Decode(), 0);
    EXPECT_EQ(area, Bytes(8, 0xAA));
  }
}

TEST(GifDecoderRejects, TableThatCannotBeAllocatedGivesNoImage) {
  // 300 codes: the first block of 256 entries must double once on the way.
  const Bytes pixels(300, 3);
  const Bytes bytes = BuildGif(FourColourRow(300, RootCodes(pixels, 2)));
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing == 1 ? "first block" : "doubling");
    GifDecoder d;
    d.SetData(bytes);
    ASSERT_EQ(d.ReadHeader(), 1);
    ASSERT_EQ(d.FindImage(), 1);
    Bytes area(d.PixelAreaBytes());
    d.SetPixels(area);
    ArmFault(FaultPoint::Allocate, failing);
    const int result = d.Decode();
    DisarmFaults();
    EXPECT_EQ(result, 0);
    d.ReleaseTable();
    // The same object decodes the image once memory is there again.
    ASSERT_EQ(d.Decode(), 1);
    EXPECT_EQ(Indexes(d, area), pixels);
  }
}

// Every prefix of a file, and every byte of it changed, through the whole sequence: the
// decoder must stop on each, inside the data and the pixel area, and a second Decode
// of the same image (which starts again from its first sub-block) must give the same.
void ExpectEveryDamageEndsCleanly(const Bytes& valid, std::size_t prefixStep) {
  auto check = [](const Bytes& bytes) {
    DecodeRun run = RunDecoder(bytes);
    if (!run.found) return;
    EXPECT_TRUE(run.canaryIntact);
    EXPECT_LE(run.decoder.pixelsWritten, run.decoder.imageWidth * run.decoder.imageHeight);
    const Bytes first = run.area;
    const std::uint32_t written = run.decoder.pixelsWritten;
    EXPECT_EQ(run.decoder.Decode(), run.decoded);
    EXPECT_EQ(run.decoder.pixelsWritten, written);
    EXPECT_EQ(run.area, first);
  };
  for (std::size_t size = 0; size <= valid.size(); size += prefixStep) {
    SCOPED_TRACE(::testing::Message() << "first " << size << " bytes");
    check(Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size)));
  }
  for (std::size_t at = 0; at < valid.size(); ++at) {
    for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF},
                               static_cast<std::uint8_t>(valid[at] ^ 0x01),
                               static_cast<std::uint8_t>(valid[at] + 0x40)}) {
      SCOPED_TRACE(::testing::Message() << "byte " << at << " set to " << int{value});
      Bytes damaged = valid;
      damaged[at] = value;
      check(damaged);
    }
  }
}

TEST(GifDecoderRejects, DamagedFilesEndCleanly) {
  GifLayout layout;
  layout.globalBits = 1;
  layout.localBits = 2;
  layout.width = 7;
  layout.height = 3;
  layout.minimumCodeSize = 3;
  layout.beforeImage = GraphicControlExtension(1);
  for (const Bytes& part : {CommentExtension({"abc", "de"}), ApplicationExtension(),
                            PlainTextExtension({"x"})}) {
    layout.beforeImage.insert(layout.beforeImage.end(), part.begin(), part.end());
  }
  // Runs defined by their own codes, a mid-stream clear (at 5 bits, the width having
  // grown), then 21 pixels exactly.
  layout.codes = Pack({{8, 4}, {1, 4}, {10, 4}, {11, 4}, {2, 4}, {12, 4}, {7, 4}, {13, 4},
                       {8, 5}, {3, 4}, {3, 4}, {10, 4}, {5, 4}, {10, 4}});
  layout.blockSize = 3;
  const Bytes valid = BuildGif(layout);
  const DecodeRun intact = RunDecoder(valid);
  ASSERT_EQ(intact.decoded, 1);
  ASSERT_EQ(intact.decoder.pixelsWritten, 21u);
  EXPECT_EQ(Indexes(intact), (Bytes{1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 7, 2, 1, 3, 3, 3, 3, 5, 3, 3}));
  ExpectEveryDamageEndsCleanly(valid, 1);
  ExpectEveryDamageEndsCleanly(ReadSkin("resources/skintm.gif"), 1);
}

}  // namespace
}  // namespace vantorel
