// Damaged database files beyond the cut ones of database_file_test: each field of a
// small valid file set to a value that does not fit the file, and every byte of it set
// to each of its 255 other values. A refused file is reported as 5 with
// the store left empty; a file that still loads gives a consistent store. (That no read leaves the file is shown by the
// database fuzz target, which serves the loader's view from an exact heap block.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/constant_store.h"
#include "tests/test_support.h"

namespace vantorel {
namespace {

using testing::Bytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Groups "AB" and "C", descriptions "d" and "", value 5 under (0, 0) and (1, 1), value 9
// under (1, 0). Where its fields lie:
constexpr std::size_t kDescSectionOffsetAt = 4;   // holds 15
constexpr std::size_t kGroupCountAt = 8;          // holds 2
constexpr std::size_t kValueSectionOffsetAt = 15; // holds 24
constexpr std::size_t kDescCountAt = 19;          // holds 2
constexpr std::size_t kEntryCountAt = 28;         // holds 2
constexpr std::size_t kFirstRefGroupAt = 38;      // group of value 5's first reference
constexpr std::size_t kSecondRefDescAt = 44;      // desc of value 5's second reference
constexpr std::size_t kLastRefCountAt = 50;       // refCount of value 9, the last record
constexpr std::size_t kImageSize = 56;

Bytes SmallImage() {
  ConstantStore store;
  store.AppendGroup("AB");
  store.AppendGroup("C");
  store.FindOrAppendDescription("d");
  store.FindOrAppendDescription("");
  store.AddValue(9, 1, 0);
  store.AddValue(5, 0, 0);
  store.AddValue(5, 1, 1);
  store.SortValues();
  return store.SerializedImage();
}

// Writes a fresh file each time: rewriting one in place makes some file systems flush
// it to the disk on close, which would cost more than the loads being tested.
void WriteFresh(const std::string& path, const Bytes& bytes) {
  std::filesystem::remove(path);
  WriteFileBytes(path, bytes);
}

void Put(Bytes& image, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void ExpectRefused(const ConstantStore& store) {
  EXPECT_EQ(store.groupCount(), 0);
  EXPECT_EQ(store.descCount(), 0);
  EXPECT_EQ(store.entryCount(), 0u);
  EXPECT_TRUE(store.perGroupTotals().empty());
  EXPECT_TRUE(store.keepsPreviousFile());
}

// What a loaded store must be whatever the file held.
void ExpectSound(const ConstantStore& store) {
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    if (e > 0) {
      ASSERT_LT(store.entry(e - 1).value, store.entry(e).value);
    }
    for (const GroupRef& r : store.entry(e).refs) {
      ASSERT_LT(r.group, store.groupCount());
      ASSERT_LT(r.desc, store.descCount());
    }
  }
  EXPECT_EQ(store.perGroupTotals().size(), store.groupCount());
}

// ...and that it survives its own save.
void ExpectSoundAndRoundTrips(const ConstantStore& store, const std::string& savePath) {
  ExpectSound(store);
  const Bytes image = store.SerializedImage();
  ASSERT_FALSE(image.empty());
  WriteFresh(savePath, image);
  ConstantStore copy;
  ASSERT_EQ(copy.Load(savePath.c_str()), kStatusOk);
  EXPECT_EQ(copy.SerializedImage(), image);
}

TEST(DatabaseCorruption, FieldsThatDoNotFitTheFileAreRefused) {
  ASSERT_EQ(SmallImage().size(), kImageSize);
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int size;
  } cases[] = {
      {"description section at the end of the file", kDescSectionOffsetAt, kImageSize, 4},
      {"description section past the end", kDescSectionOffsetAt, kImageSize + 1, 4},
      {"description section offset that wraps", kDescSectionOffsetAt, 0xFFFFFFFEu, 4},
      {"value section header cut by the end", kValueSectionOffsetAt, kImageSize - 4, 4},
      {"value section offset that wraps", kValueSectionOffsetAt, 0xFFFFFFFCu, 4},
      {"more group names than bytes", kGroupCountAt, 0xFFFF, 2},
      {"more descriptions than bytes", kDescCountAt, 0xFFFF, 2},
      {"one record more than the file holds", kEntryCountAt, 3, 4},
      {"four thousand million records", kEntryCountAt, 0xFFFFFFFFu, 4},
      {"last record's references run past the end", kLastRefCountAt, 2, 2},
      {"the most references a record can claim", kLastRefCountAt, 0xFFFF, 2},
      {"reference to the group after the last", kFirstRefGroupAt, 2, 2},
      {"reference to a group far away", kFirstRefGroupAt, 0xFFFF, 2},
      {"reference to the description after the last", kSecondRefDescAt, 2, 2},
  };
  TempDir dir;
  const std::string path = dir.Path("damaged.mvt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes image = SmallImage();
    Put(image, c.at, c.value, c.size);
    WriteFileBytes(path, image);
    ConstantStore store;
    EXPECT_EQ(store.Load(path.c_str()), kStatusDamaged);
    ExpectRefused(store);
  }
}

TEST(DatabaseCorruption, StringsAndHeadersCutByTheEndAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"magic alone", {0xF4, 0x91, 0x6E, 0x2B}},
      {"group name without its zero byte", {0xF4, 0x91, 0x6E, 0x2B, 0x0E, 0, 0, 0, 1, 0, 'A', 'B', 'C'}},
      {"description without its zero byte",
       {0xF4, 0x91, 0x6E, 0x2B, 0x0A, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 1, 0, 'd'}},
      {"value section header of 7 bytes",
       {0xF4, 0x91, 0x6E, 0x2B, 0x0A, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  TempDir dir;
  const std::string path = dir.Path("cut.mvt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, c.bytes);
    ConstantStore store;
    EXPECT_EQ(store.Load(path.c_str()), kStatusDamaged);
    ExpectRefused(store);
  }
}

// Sections lie where the offsets say, overlapping included: a file Save would never
// write, but one whose every read fits, loads. Here the group count says 3 where two
// names were saved, so the third name is read from the description section's first
// bytes, up to their first zero.
TEST(DatabaseCorruption, OverlappingSectionsThatFitLoad) {
  TempDir dir;
  const std::string path = dir.Path("overlap.mvt");
  Bytes image = SmallImage();
  Put(image, kGroupCountAt, 3, 2);
  WriteFileBytes(path, image);
  ConstantStore store;
  ASSERT_EQ(store.Load(path.c_str()), kStatusOk);
  EXPECT_EQ(store.groupCount(), 3);
  EXPECT_EQ(store.groupName(2), "\x18");  // the low byte of valueSectionOffset, 24
  ExpectSoundAndRoundTrips(store, dir.Path("saved.mvt"));
}

TEST(DatabaseCorruption, EveryValueOfEveryByteLoadsSoundlyOrIsRefused) {
  const Bytes image = SmallImage();
  TempDir dir;
  const std::string path = dir.Path("changed.mvt");
  int loaded = 0;
  int refused = 0;
  for (std::size_t at = 0; at < image.size(); ++at) {
    for (int value = 0; value < 256; ++value) {
      if (value == image[at]) continue;
      SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(value));
      Bytes changed = image;
      changed[at] = static_cast<std::uint8_t>(value);
      WriteFresh(path, changed);
      ConstantStore store;
      const StatusCode code = store.Load(path.c_str());
      ASSERT_TRUE(code == kStatusOk || code == kStatusDamaged) << code;
      if (code == kStatusDamaged) {
        ++refused;
        ExpectRefused(store);
        if (::testing::Test::HasFailure()) return;
      } else {
        ++loaded;
        // The round trip of whatever loads is the fuzz target's part; here, soundness.
        ExpectSound(store);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  // Both outcomes occur: a changed value or name byte loads, a changed offset does not.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vantorel
