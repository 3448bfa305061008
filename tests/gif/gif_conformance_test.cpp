// The decoder against giflib over the generated corpus and the three skin images: the
// same image size, colour table and pixel indexes; for data that end early, the same
// pixels as far as giflib got.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "skin/gif_decoder.h"
#include "tests/gif/gif_corpus.h"
#include "tests/gif/giflib_oracle.h"
#include "tools/skin_images/gif_encoder.h"
#include "tools/skin_images/skin_art.h"

namespace vantorel {
namespace {

using testing::gif::BuildCorpus;
using testing::gif::CensusWithGiflib;
using testing::gif::CorpusEntry;
using testing::gif::DecodeWithGiflib;
using testing::gif::ReferenceImage;
using Bytes = std::vector<std::uint8_t>;

struct OurImage {
  bool decoded = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t pixelsWritten = 0;
  Bytes colourTable;
  Bytes pixels;  // indexes read back from the padded rows
};

OurImage DecodeWithOurs(const Bytes& bytes) {
  OurImage image;
  // Exactly sized blocks, so the sanitizer build sees any access past either end.
  std::unique_ptr<std::uint8_t[]> gif(new std::uint8_t[bytes.size()]);
  if (!bytes.empty()) std::memcpy(gif.get(), bytes.data(), bytes.size());
  GifDecoder d;
  d.SetData({gif.get(), bytes.size()});
  if (!d.ReadHeader() || !d.FindImage()) return image;
  const std::size_t size = d.PixelAreaBytes();
  std::unique_ptr<std::uint8_t[]> area(new std::uint8_t[size]);
  d.SetPixels({area.get(), size});
  if (!d.Decode()) return image;
  image.decoded = true;
  image.width = d.imageWidth;
  image.height = d.imageHeight;
  image.pixelsWritten = d.pixelsWritten;
  image.colourTable.assign(d.colourTable, d.colourTable + 3 * d.colourCount);
  const std::size_t stride = d.RowStride();
  for (std::uint32_t y = 0; y < d.imageHeight; ++y) {
    const std::uint8_t* row = area.get() + y * stride;
    for (std::uint32_t x = 0; x < d.imageWidth; ++x) {
      switch (d.BitsPerPixel()) {
        case 8: image.pixels.push_back(row[x]); break;
        case 4: image.pixels.push_back(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4); break;
        default: image.pixels.push_back((row[x / 8] >> (7 - x % 8)) & 1); break;
      }
    }
  }
  d.ReleaseTable();
  return image;
}

const std::vector<CorpusEntry>& Corpus() {
  static const std::vector<CorpusEntry> corpus = BuildCorpus();
  return corpus;
}

// Index of the first differing pixel, for a readable failure.
std::string FirstDifference(const Bytes& ours, const Bytes& theirs, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (ours[i] != theirs[i]) {
      return "pixel " + std::to_string(i) + ": ours " + std::to_string(ours[i]) + ", giflib " +
             std::to_string(theirs[i]);
    }
  }
  return "none";
}

TEST(GifConformance, CorpusDecodesToGiflibsPixels) {
  for (const CorpusEntry& entry : Corpus()) {
    SCOPED_TRACE(entry.name);
    const ReferenceImage reference = DecodeWithGiflib(entry.bytes);
    ASSERT_TRUE(reference.found) << "giflib sees no image";
    ASSERT_EQ(reference.complete, !entry.truncated);
    const OurImage ours = DecodeWithOurs(entry.bytes);
    ASSERT_TRUE(ours.decoded);
    EXPECT_EQ(ours.width, static_cast<std::uint32_t>(reference.width));
    EXPECT_EQ(ours.height, static_cast<std::uint32_t>(reference.height));
    EXPECT_EQ(ours.colourTable, reference.colourTable);
    const std::size_t agreed = reference.pixels.size();
    ASSERT_GE(ours.pixelsWritten, agreed);
    ASSERT_GE(ours.pixels.size(), agreed);
    EXPECT_TRUE(std::equal(reference.pixels.begin(), reference.pixels.end(), ours.pixels.begin()))
        << FirstDifference(ours.pixels, reference.pixels, agreed);
    if (!entry.truncated) {
      EXPECT_EQ(ours.pixels, reference.pixels);
    }
  }
}

// Read by giflib's own code reader, the corpus really holds what it is meant to cover.
TEST(GifConformance, CorpusCoversWhatItClaims) {
  int clears = 0, selfReferences = 0, fullTables = 0, truncated = 0;
  for (const CorpusEntry& entry : Corpus()) {
    SCOPED_TRACE(entry.name);
    if (entry.truncated) {
      // Cut where giflib still gets some pixels out, so the comparison has teeth.
      const ReferenceImage reference = DecodeWithGiflib(entry.bytes);
      truncated += !reference.pixels.empty() &&
                   reference.pixels.size() < static_cast<std::size_t>(reference.width) * reference.height;
      continue;
    }
    const testing::gif::CodeCensus census = CensusWithGiflib(entry.bytes);
    ASSERT_TRUE(census.read);
    if (entry.wantsMidStreamClears) {
      EXPECT_GT(census.midStreamClears, 0);
      clears += census.midStreamClears > 0;
    }
    if (entry.wantsCodeEqualToTableLength) {
      EXPECT_GT(census.codesEqualToTableLength, 0);
      selfReferences += census.codesEqualToTableLength > 0;
    }
    if (entry.wantsFullTable) {
      EXPECT_GT(census.codesWithFullTable, 0);
      EXPECT_EQ(census.midStreamClears, 0);
      fullTables += census.codesWithFullTable > 0;
    }
  }
  EXPECT_GT(clears, 0);
  EXPECT_GT(selfReferences, 0);
  EXPECT_GT(fullTables, 0);
  EXPECT_GT(truncated, 0);
}

// Our encoder, which wrote the skins, writes streams giflib reads back to the source.
TEST(GifConformance, OurEncoderRoundTripsThroughGiflib) {
  for (const CorpusEntry& entry : Corpus()) {
    if (entry.source.empty()) continue;
    SCOPED_TRACE(entry.name);
    const ReferenceImage reference = DecodeWithGiflib(entry.bytes);
    ASSERT_TRUE(reference.complete);
    EXPECT_EQ(reference.pixels, entry.source);
  }
  using namespace tools;
  struct Drawn {
    const char* what;
    GifPicture picture;
  };
  for (const Drawn& drawn : {Drawn{"strip", DrawSkinStrip()}, Drawn{"background", DrawBackgroundTile()},
                             Drawn{"title tile", DrawTitleTile()}}) {
    SCOPED_TRACE(drawn.what);
    const ReferenceImage reference = DecodeWithGiflib(EncodeGif(drawn.picture, GifVersion::k89a));
    ASSERT_TRUE(reference.complete);
    EXPECT_EQ(reference.pixels, drawn.picture.indexes);
    EXPECT_EQ(reference.colourTable, drawn.picture.palette);
  }
}

}  // namespace
}  // namespace vantorel
