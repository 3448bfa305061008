/*
 * Checks how the section map reads PE headers and turns file offsets into addresses. Images are
 * built in memory, passed to BuildSectionMap mostly through MapOf, and then queried with
 * TranslateOffset and SectionName. An address is the image base plus the section's virtual address
 * plus the distance from the start of its raw data, and an offset outside the sections gives
 * address 0 and section -1. The malformed and truncated inputs depend on ExactBuffer to turn a
 * read past the end into a test failure under the address sanitizer.
 */
#include "scan/section_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/pe_builder.h"

namespace vantorel {
namespace {

using testing::BuildPeImage;
using testing::PeImage;
using testing::PeSection;

// The bytes in a heap block of exactly their size, so that a read one byte past the end
// is caught by the address sanitizer (a vector's spare capacity would hide it).
class ExactBuffer {
 public:
  // Copies no more than both sides hold. A length beyond the bytes given would leave the rest of
  // the block uninitialised, so callers pass at most the size of the bytes.
  explicit ExactBuffer(const std::vector<std::uint8_t>& bytes, std::size_t length)
      : data_(new std::uint8_t[length]), size_(length) {
    std::memcpy(data_.get(), bytes.data(), std::min(length, bytes.size()));
  }
  explicit ExactBuffer(const std::vector<std::uint8_t>& bytes) : ExactBuffer(bytes, bytes.size()) {}
  // Valid only as long as the buffer lives. A temporary buffer is fine for a call that does not
  // keep the span.
  std::span<const std::uint8_t> span() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_;
};

// The buffer is freed on return while the map lives on, so the map has to hold its own copy of the
// section records.
SectionMap MapOf(const std::vector<std::uint8_t>& bytes) {
  SectionMap map;
  ExactBuffer exact(bytes);
  map.BuildSectionMap(exact.span());
  return map;
}

// Two sections with a gap of headers before them and trailing data after them.
PeImage TwoSectionPe32() {
  // The file is laid out as headers up to 0x3FF, .text from 0x400 to 0x5FF, .data from 0x600 to
  // 0x6FF and trailing bytes up to 0x7FF.
  PeImage image;
  image.imageBase = 0x00400000;
  image.sections = {{".text", 0x1000, 0x200, 0x400}, {".data", 0x3000, 0x100, 0x600}};
  image.fileSize = 0x800;
  return image;
}

struct TranslateCase {
  const char* what;
  std::uint32_t offset;
  std::uint64_t address;  // 0: no section
  int section;
};

void ExpectTranslations(const SectionMap& map, const std::vector<TranslateCase>& cases) {
  for (const TranslateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A value that no case expects, so a TranslateOffset that left the section unset would be
    // caught, also when no section holds the offset.
    int section = 1234;
    EXPECT_EQ(map.TranslateOffset(c.offset, section), c.address);
    EXPECT_EQ(section, c.section);
  }
}

TEST(SectionMapTest, Pe32ImageTranslatesOffsetsInsideItsSections) {
  const SectionMap map = MapOf(BuildPeImage(TwoSectionPe32()));
  ASSERT_EQ(map.isPeImage, 1);
  EXPECT_FALSE(map.is64);
  EXPECT_EQ(map.imageBase, 0x00400000u);
  ASSERT_EQ(map.sectionCount, 2);
  EXPECT_EQ(map.SectionName(0), ".text");
  EXPECT_EQ(map.SectionName(1), ".data");
  EXPECT_EQ(map.sections[1].virtualAddress(), 0x3000u);
  EXPECT_EQ(map.sections[1].pointerToRawData(), 0x600u);
  // For the last byte of .text the sum is 0x400000 + 0x1000 + (0x5FF - 0x400) = 0x4011FF. The
  // neighbouring cases pin both ends of each range: the start belongs to the section, and start
  // plus size does not.
  ExpectTranslations(map, {
      {"DOS header", 0x0, 0, -1},
      {"section table, before any raw data", 0x1FF, 0, -1},
      {"first byte of .text", 0x400, 0x00401000, 0},
      {"last byte of .text", 0x5FF, 0x004011FF, 0},
      {"first byte after .text is .data's first", 0x600, 0x00403000, 1},
      {"last byte of .data", 0x6FF, 0x004030FF, 1},
      {"data after the last section", 0x700, 0, -1},
      {"far past the file", 0xFFFFFFFF, 0, -1},
  });
}

TEST(SectionMapTest, Pe32PlusImageUsesItsOwnLayoutAndWideAddresses) {
  PeImage image;
  image.pe32Plus = true;
  image.imageBase = 0x0000000140000000ull;
  image.sections = {{".text", 0x1000, 0x200, 0x400}, {".rdata", 0x2000, 0x200, 0x600}};
  const SectionMap map = MapOf(BuildPeImage(image));
  ASSERT_EQ(map.isPeImage, 1);
  EXPECT_TRUE(map.is64);
  EXPECT_EQ(map.imageBase, 0x0000000140000000ull);
  // Read with the PE32 layout the table would start 16 bytes early, inside the
  // optional header, and the names would be wrong.
  ASSERT_EQ(map.sectionCount, 2);
  EXPECT_EQ(map.SectionName(0), ".text");
  EXPECT_EQ(map.SectionName(1), ".rdata");
  // The last case adds 0x140000000 + 0x2000 + (0x7FF - 0x600). The base alone needs more than 32
  // bits, so a sum cut to 32 bits would lose its leading digit.
  ExpectTranslations(map, {
      {"headers", 0x100, 0, -1},
      {"first byte of .text", 0x400, 0x0000000140001000ull, 0},
      {"last byte of .rdata", 0x7FF, 0x00000001400021FFull, 1},
  });
  int section = -1;
  EXPECT_EQ(FormatAddress(map.TranslateOffset(0x400, section)), ".140001000");
}

TEST(SectionMapTest, SectionTableIsFoundThroughSizeOfOptionalHeader) {
  PeImage image = TwoSectionPe32();
  // The section table moves 16 bytes back. A reader that assumed 224 bytes would take the end of
  // the optional header for the first record. The image stays PE32, so the size of the header must
  // not decide which layout is used.
  image.sizeOfOptionalHeader = 224 + 16;  // data directories beyond the usual 16
  const SectionMap map = MapOf(BuildPeImage(image));
  ASSERT_EQ(map.sectionCount, 2);
  EXPECT_EQ(map.SectionName(0), ".text");
  int section = -1;
  EXPECT_EQ(map.TranslateOffset(0x400, section), 0x00401000u);
}

TEST(SectionMapTest, UnknownOptionalHeaderMagicIsReadAsPe32) {
  PeImage image = TwoSectionPe32();
  // Neither 0x10B (PE32) nor 0x20B (PE32+). Only the latter selects the 64-bit layout.
  image.optionalHeaderMagic = 0x107;
  const SectionMap map = MapOf(BuildPeImage(image));
  ASSERT_EQ(map.isPeImage, 1);
  EXPECT_FALSE(map.is64);
  EXPECT_EQ(map.imageBase, 0x00400000u);
  EXPECT_EQ(map.sectionCount, 2);
}

TEST(SectionMapTest, EightCharacterNamesStopAtEightBytes) {
  PeImage image;
  image.sections = {{"ABCDEFGH", 0x1000, 0x10, 0x200}, {"x", 0x2000, 0x10, 0x210}};
  // VirtualSize follows Name directly; its non-zero bytes must not join the name.
  image.sections[0].virtualSize = 0x41414141;
  const SectionMap map = MapOf(BuildPeImage(image));
  ASSERT_EQ(map.sectionCount, 2);
  EXPECT_EQ(map.SectionName(0), "ABCDEFGH");
  EXPECT_EQ(map.SectionName(1), "x");
  // An index outside the table gives an empty name. That includes -1, so the section set by
  // TranslateOffset can be passed on without a check.
  EXPECT_EQ(map.SectionName(2), "");
  EXPECT_EQ(map.SectionName(-1), "");
}

TEST(SectionMapTest, FirstSectionWinsAndEmptySectionsHoldNothing) {
  PeImage image;
  // The raw data ranges are nothing at all, 0x200 to 0x2FF and 0x280 to 0x37F. Offset 0x280 lies
  // in the last two, and table order decides for index 1. Offset 0x300 is past the first of them
  // and is 0x80 into the other.
  image.sections = {{"empty", 0x1000, 0, 0x200},
                    {"first", 0x2000, 0x100, 0x200},
                    {"overlap", 0x5000, 0x100, 0x280}};
  const SectionMap map = MapOf(BuildPeImage(image));
  ASSERT_EQ(map.sectionCount, 3);
  ExpectTranslations(map, {
      {"shared by all three: the first holding one wins", 0x280, 0x00402080, 1},
      {"past the first, still in the overlapping one", 0x300, 0x00405080, 2},
  });
}

TEST(SectionMapTest, Pe32AddressesWrapAtFourGibibytesAndZeroMeansNone) {
  PeImage image;
  // Adding the section's 0x1000 gives exactly 2^32, which is 0 in 32 bits. Since 0 also stands for
  // no section, the section index has to agree and be -1, although the offset lies in the raw
  // data.
  image.imageBase = 0xFFFFF000;
  image.sections = {{"wrap", 0x1000, 0x100, 0x200}};
  const SectionMap map = MapOf(BuildPeImage(image));
  ExpectTranslations(map, {
      {"base + VA is exactly 2^32: address 0 reads as no section", 0x200, 0, -1},
      {"one further wraps to 1", 0x201, 1, 0},
  });
}

TEST(SectionMapTest, PeImageWithoutSectionsIsStillAPeImage) {
  PeImage image;
  image.fileSize = 0x400;
  const SectionMap map = MapOf(BuildPeImage(image));
  EXPECT_EQ(map.isPeImage, 1);
  EXPECT_EQ(map.sectionCount, 0);
  ExpectTranslations(map, {{"any offset", 0x10, 0, -1}});
}

TEST(SectionMapTest, MalformedFilesArePlainData) {
  const std::vector<std::uint8_t> good = BuildPeImage(TwoSectionPe32());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // Overwrites four bytes, lowest first, in a fresh copy, so each case has a single fault.
  auto patched = [&](std::size_t at, std::uint32_t value) {
    std::vector<std::uint8_t> bytes = good;
    testing::Put32(bytes, at, value);
    return bytes;
  };
  auto cut = [&](std::size_t length) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(length));
  };
  // The PE header starts at 0x80 and its offset is stored at byte 60. Adding 4 to 0xFFFFFFFE in 32
  // bits would give 2 and seem to lie inside the file. The cuts end inside a field: 62 leaves two
  // of the four offset bytes, 0x87 one of the two bytes of NumberOfSections, and 0x80 + 55 lacks
  // the last byte of ImageBase.
  const std::vector<Case> cases = {
      {"MZ without PE at e_lfanew", patched(0x80, 0x00004548)},
      {"no MZ", patched(0, 0x00905A4E)},
      {"e_lfanew past the end", patched(60, 0x10000)},
      {"e_lfanew near 2^32 (offset arithmetic must not wrap)", patched(60, 0xFFFFFFFE)},
      {"MZ only", cut(2)},
      {"e_lfanew cut", cut(62)},
      {"signature cut after P", cut(0x81)},
      {"file header cut before NumberOfSections", cut(0x87)},
      {"optional header cut before ImageBase ends", cut(0x80 + 55)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SectionMap map = MapOf(c.bytes);
    EXPECT_EQ(map.isPeImage, 0);
    EXPECT_EQ(map.sectionCount, 0);
    EXPECT_TRUE(map.sections.empty());
  }
}

// Every prefix of a valid image: no read leaves the buffer (the sanitizers watch), and a
// cut section table keeps exactly the records that are wholly inside.
TEST(SectionMapTest, EveryTruncationKeepsOnlyWholeRecords) {
  const PeImage image = TwoSectionPe32();
  const std::vector<std::uint8_t> good = BuildPeImage(image);
  // From this length on, the file counts as a PE image, even while its section table is still
  // missing.
  const std::size_t imageBaseEnd = image.lfanew + pe_layout::kImageBase32At + 4;
  // Runs from the empty file to the whole one, both included.
  for (std::size_t length = 0; length <= good.size(); ++length) {
    SCOPED_TRACE(length);
    SectionMap map;
    ExactBuffer exact(good, length);
    map.BuildSectionMap(exact.span());
    // Counts the records expected at this length from the builder's own offsets, so the
    // expectation does not rest on the code under test.
    int whole = 0;
    for (std::size_t i = 0; i < image.sections.size(); ++i)
      if (testing::SectionHeaderOffset(image, i) + SectionRecord::kSize <= length) ++whole;
    EXPECT_EQ(map.isPeImage, length >= imageBaseEnd ? 1 : 0);
    EXPECT_EQ(map.sectionCount, whole);
    EXPECT_EQ(map.sections.size(), static_cast<std::size_t>(whole));
  }
}

TEST(SectionMapTest, NumberOfSectionsBeyondTheFileKeepsWhatIsThere) {
  PeImage image = TwoSectionPe32();
  image.numberOfSections = 0xFFFF;
  const SectionMap map = MapOf(BuildPeImage(image));
  ASSERT_EQ(map.isPeImage, 1);
  // The zero bytes after the two real headers are read as records, as far as the file
  // goes: 0x800 bytes hold (0x800 - 0x178 - 24) / 40 + 1 of them.
  const std::size_t table = testing::SectionHeaderOffset(image, 0);
  // With the table at 0x178 this is (2048 - 376 - 24) / 40 + 1 = 42. The last record starts at 376
  // + 41 * 40 = 2016 and needs only its first 24 bytes, which end at 2040. Asking for the full 40
  // would end at 2056, past the file, and give 41.
  EXPECT_EQ(map.sectionCount, static_cast<int>((0x800 - table - 24) / 40 + 1));
  EXPECT_EQ(map.SectionName(1), ".data");
}

TEST(SectionMapTest, RebuildingForAPlainFileEmptiesTheMap) {
  const std::vector<std::uint8_t> pe = BuildPeImage(TwoSectionPe32());
  const std::vector<std::uint8_t> plain(0x800, 0x4D);
  SectionMap map;
  // The same map is used throughout. The second round shows that an emptied map can be filled
  // again and emptied again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    map.BuildSectionMap(ExactBuffer(pe).span());
    EXPECT_EQ(map.isPeImage, 1);
    EXPECT_EQ(map.sectionCount, 2);
    map.BuildSectionMap(ExactBuffer(plain).span());
    EXPECT_EQ(map.isPeImage, 0);
    EXPECT_EQ(map.sectionCount, 0);
    EXPECT_EQ(map.imageBase, 0u);
    // Starts at a value other than -1, so the check below proves that the call sets it even on an
    // empty map.
    int section = 7;
    EXPECT_EQ(map.TranslateOffset(0x400, section), 0u);
    EXPECT_EQ(section, -1);
  }
}

TEST(SectionMapTest, AddressesShowAtLeastEightDigits) {
  struct Case {
    std::uint64_t address;
    const char* text;
  };
  // Shorter addresses are padded with zeros, as in 0x401000 with six digits, and longer ones are
  // shown whole: eight is a minimum, not a width to cut to. Zero is printed like any other
  // address.
  for (const Case& c : std::vector<Case>{{0, ".00000000"},
                                         {0x00401000, ".00401000"},
                                         {0xFFFFFFFF, ".FFFFFFFF"},
                                         {0x100000000ull, ".100000000"},
                                         {0x00007FF6A1B2C3D4ull, ".7FF6A1B2C3D4"},
                                         {~0ull, ".FFFFFFFFFFFFFFFF"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatAddress(c.address), c.text);
  }
}

}  // namespace
}  // namespace vantorel
