/*
 * Checks how a ConstantStore goes to and from its database file: the bytes Save writes, what Load
 * accepts or refuses, and when the file already there is first kept as a ".bak" copy. The file
 * tests work in a temporary folder, with either a small saved sample or hand-made bytes, and load
 * into a fresh store so that nothing carries over. Faults are armed just before the call that
 * should fail and disarmed straight after it. The two out-of-memory tests share a counter and put
 * the previous reporter back when done.
 */
#include <gtest/gtest.h>

#include "platform/alert.h"
#include "platform/fault_injection.h"
#include "store/constant_store.h"
#include "tests/test_support.h"

namespace vantorel {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Numbers are little-endian. After the four magic bytes, 0x0A is the offset of the descriptions
// and a two-byte zero counts the groups. At 10, 0x10 is the offset of the records, with a two-byte
// count of descriptions. At 16, 0x18 is the file's length, 24, with a four-byte count of records.
const Bytes kEmptyStoreImage = {0xF4, 0x91, 0x6E, 0x2B, 0x0A, 0, 0, 0, 0, 0, 0x10, 0, 0, 0,
                                0,    0,    0x18, 0,    0,    0, 0, 0, 0, 0};
// The same layout with one item in each section. "G" and its NUL push the descriptions to 12, "d"
// and its NUL push the records to 0x14, and the ten-byte record at 28 (value 1, then its reference
// count and numbers) brings the length to 0x26, or 38.
const Bytes kOneGroupImage = {0xF4, 0x91, 0x6E, 0x2B, 0x0C, 0, 0, 0, 0x01, 0, 0x47, 0, 0x14,
                              0,    0,    0,    0x01, 0,    0x64, 0, 0x26, 0, 0, 0, 0x01, 0,
                              0,    0,    0x01, 0,    0,    0,    0x01, 0, 0, 0, 0, 0};

// The right magic, then a description section far past the end of the file.
const Bytes kDamagedImage = {0xF4, 0x91, 0x6E, 0x2B, 0xFF, 0xFF, 0, 0, 9, 0};

// A store worth saving: groups sharing a value, a repeated reference, Cyrillic text.
void FillSample(ConstantStore& store) {
  store.AppendGroup("MD5");
  store.AppendGroup("\xD0\xE0\xE7");  // Cyrillic, in the program's code page
  store.FindOrAppendDescription("initialization");
  store.FindOrAppendDescription("");
  // The arguments are value, group and description, the last two counted from 0 in the order they
  // were appended.
  store.AddValue(0x67452301, 0, 0);
  store.AddValue(0x67452301, 1, 1);
  store.AddValue(0xEFCDAB89, 0, 0);
  store.AddValue(0xEFCDAB89, 0, 0);
  store.AddValue(0x00000100, 1, 0);
  store.SortValues();
}

// Entries are compared by position, so a changed order fails as well as a changed value. The count
// is asserted first because the loop indexes both stores by the first one's count.
void ExpectSameStore(const ConstantStore& a, const ConstantStore& b) {
  EXPECT_EQ(a.groupNames(), b.groupNames());
  EXPECT_EQ(a.descriptions(), b.descriptions());
  ASSERT_EQ(a.entryCount(), b.entryCount());
  for (std::uint32_t e = 0; e < a.entryCount(); ++e) {
    EXPECT_EQ(a.entry(e).value, b.entry(e).value);
    EXPECT_EQ(a.entry(e).refs, b.entry(e).refs);
  }
}

// The longest name length and the per-group totals are derived from the content, so a refused load
// must clear them too.
void ExpectEmpty(const ConstantStore& store) {
  EXPECT_EQ(store.groupCount(), 0);
  EXPECT_EQ(store.descCount(), 0);
  EXPECT_EQ(store.entryCount(), 0u);
  EXPECT_EQ(store.maxGroupNameLen(), 0);
  EXPECT_TRUE(store.perGroupTotals().empty());
}

TEST(DatabaseFile, SavesTheDocumentedImagesByteForByte) {
  TempDir dir;
  ConstantStore empty;
  ASSERT_EQ(empty.Save(dir.Path("empty.mvt").c_str()), kStatusOk);
  EXPECT_EQ(ReadFileBytes(dir.Path("empty.mvt")), kEmptyStoreImage);

  ConstantStore one;
  one.AppendGroup("G");
  one.FindOrAppendDescription("d");
  one.AddValue(1, 0, 0);
  one.SortValues();
  ASSERT_EQ(one.Save(dir.Path("one.mvt").c_str()), kStatusOk);
  EXPECT_EQ(ReadFileBytes(dir.Path("one.mvt")), kOneGroupImage);
  EXPECT_EQ(one.perGroupTotals(), (std::vector<std::uint16_t>{1}));  // Save recomputes
  // A successful save leaves no temporary file beside the database.
  EXPECT_EQ(testing::TemporariesIn(dir), 0);
}

TEST(DatabaseFile, RoundTripKeepsEverythingInOrder) {
  TempDir dir;
  ConstantStore saved;
  FillSample(saved);
  ASSERT_EQ(saved.Save(dir.Path("db.mvt").c_str()), kStatusOk);
  ConstantStore loaded;
  ASSERT_EQ(loaded.Load(dir.Path("db.mvt").c_str()), kStatusOk);
  ExpectSameStore(saved, loaded);
  // References are counted, not distinct values: group 0 has 0x67452301 once and 0xEFCDAB89 twice,
  // which makes 3; group 1 has 0x67452301 and 0x00000100, which makes 2.
  EXPECT_EQ(loaded.perGroupTotals(), (std::vector<std::uint16_t>{3, 2}));
  std::uint32_t index = 0;
  EXPECT_EQ(loaded.FindValue(0xEFCDAB89, index), 1);
}

TEST(DatabaseFile, FileSizeFieldIsNotTrusted) {
  TempDir dir;
  Bytes image = kOneGroupImage;
  // Offset 20 opens the record section. The image holds 0x26 there, its true length of 38, and
  // only that field changes.
  image[20] = 0xFF;  // fileSize says 255 bytes
  WriteFileBytes(dir.Path("db.mvt"), image);
  ConstantStore store;
  ASSERT_EQ(store.Load(dir.Path("db.mvt").c_str()), kStatusOk);
  EXPECT_EQ(store.groupName(0), "G");
  EXPECT_EQ(store.entry(0).value, 1u);
}

TEST(DatabaseFile, MissingEmptyAndForeignFiles) {
  TempDir dir;
  WriteFileBytes(dir.Path("empty.mvt"), {});
  // Long enough to be read, but without the magic, so it counts as damaged, while a missing or
  // empty file counts as one that cannot be loaded.
  WriteFileBytes(dir.Path("foreign.mvt"), {'M', 'Z', 0x90, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  struct Case {
    const char* name;
    StatusCode expected;
  } cases[] = {{"missing.mvt", kStatusCannotLoad}, {"empty.mvt", kStatusCannotLoad},
               {"foreign.mvt", kStatusDamaged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConstantStore store;
    EXPECT_EQ(store.Load(dir.Path(c.name).c_str()), c.expected);
    ExpectEmpty(store);
  }
}

// A file cut anywhere is refused whole; changed bytes are swept in corruption_test.cpp.
TEST(DatabaseFile, EveryTruncationIsRefused) {
  TempDir dir;
  ConstantStore saved;
  FillSample(saved);
  const Bytes image = saved.SerializedImage();
  // With an empty image the loop below would not run at all and the test would pass having checked
  // nothing.
  ASSERT_FALSE(image.empty());
  const std::string path = dir.Path("damaged.mvt");
  for (std::size_t length = 0; length < image.size(); ++length) {
    SCOPED_TRACE(length);
    WriteFileBytes(path, Bytes(image.begin(), image.begin() + static_cast<long>(length)));
    ConstantStore store;
    const StatusCode code = store.Load(path.c_str());
    // A cut file never loads: every section but the records has its count up front.
    EXPECT_EQ(code, length == 0 ? kStatusCannotLoad : kStatusDamaged);
    ExpectEmpty(store);
  }
}

TEST(DatabaseFile, UnorderedRecordsAreSortedAndRepeatedValuesRefused) {
  TempDir dir;
  // Two records, values 2 then 1, each referencing (0, 0).
  const Bytes header = {0xF4, 0x91, 0x6E, 0x2B, 0x0C, 0, 0, 0, 0x01, 0, 'G', 0,
                        0x14, 0,    0,    0,    0x01, 0, 'd', 0,   0,    0, 0, 0, 2, 0, 0, 0};
  // A record of value v with one reference to group 0, description 0.
  const auto appendRecord = [](Bytes& image, std::uint8_t v) {
    // A braced list in a range-based for needs one element type, so the literals are written as
    // bytes to match v.
    for (std::uint8_t b : {v, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1}}) {
      image.push_back(b);
    }
    // Completes the ten-byte record: the zeros finish the reference count and give group 0 and
    // description 0.
    image.resize(image.size() + 5, 0);
  };
  Bytes unordered = header;
  appendRecord(unordered, 2);
  appendRecord(unordered, 1);
  WriteFileBytes(dir.Path("unordered.mvt"), unordered);
  ConstantStore store;
  ASSERT_EQ(store.Load(dir.Path("unordered.mvt").c_str()), kStatusOk);
  EXPECT_EQ(store.entry(0).value, 1u);
  EXPECT_EQ(store.entry(1).value, 2u);

  Bytes repeated = header;
  appendRecord(repeated, 7);
  appendRecord(repeated, 7);
  WriteFileBytes(dir.Path("repeated.mvt"), repeated);
  ConstantStore other;
  // Equal values are not merged into one entry; the whole file is refused and nothing of it stays
  // in the store.
  EXPECT_EQ(other.Load(dir.Path("repeated.mvt").c_str()), kStatusDamaged);
  ExpectEmpty(other);
}

TEST(DatabaseFile, SaveIntoAMissingFolderFails) {
  TempDir dir;
  ConstantStore store;
  EXPECT_EQ(store.Save(dir.Path("no/such/folder/db.mvt").c_str()), kStatusCannotSave);
}

TEST(DatabaseFile, ADamagedFileIsSetAsideBeforeTheFirstSave) {
  TempDir dir;
  const std::string path = dir.Path("db.mvt");
  const Bytes& damaged = kDamagedImage;
  WriteFileBytes(path, damaged);
  ConstantStore store;
  ASSERT_EQ(store.Load(path.c_str()), kStatusDamaged);
  // This flag is what makes the next save set the old file aside rather than replace it.
  EXPECT_TRUE(store.keepsPreviousFile());
  store.AppendGroup("new");
  ASSERT_EQ(store.Save(path.c_str()), kStatusOk);
  EXPECT_EQ(store.backupPath(), path + ".bak");
  EXPECT_EQ(ReadFileBytes(path + ".bak"), damaged);
  // Once saved, the file is the store's own: the next save just replaces it.
  ASSERT_EQ(store.Save(path.c_str()), kStatusOk);
  EXPECT_TRUE(store.backupPath().empty());
  EXPECT_EQ(ReadFileBytes(path + ".bak"), damaged);
}

TEST(DatabaseFile, ABackupMadeByAFailedSaveIsNamedByTheSaveThatSucceeds) {
  TempDir dir;
  const std::string path = dir.Path("db.mvt");
  const Bytes& damaged = kDamagedImage;
  WriteFileBytes(path, damaged);
  ConstantStore store;
  ASSERT_EQ(store.Load(path.c_str()), kStatusDamaged);
  // The 1 makes the first rename fail. The backup is there all the same, so it does not depend on
  // that rename.
  ArmFault(FaultPoint::Rename, 1);  // the damaged file is set aside, then the save fails
  EXPECT_EQ(store.Save(path.c_str()), kStatusCannotSave);
  DisarmFaults();
  EXPECT_EQ(ReadFileBytes(path + ".bak"), damaged);
  ASSERT_EQ(store.Save(path.c_str()), kStatusOk);
  // The failed save had already made the backup, yet the user has not been told of it. The path is
  // therefore reported by the first save that succeeds, and cleared by the one after.
  EXPECT_EQ(store.backupPath(), path + ".bak");
  ASSERT_EQ(store.Save(path.c_str()), kStatusOk);
  EXPECT_TRUE(store.backupPath().empty());
}

// At namespace scope because the reporter lambdas capture nothing. Each test sets it to zero
// before counting.
int outOfMemoryReports = 0;

TEST(DatabaseFile, OutOfMemoryDuringLoadKeepsTheSectionsReadWhole) {
  TempDir dir;
  const std::string path = dir.Path("db.mvt");
  ConstantStore saved;
  FillSample(saved);
  ASSERT_EQ(saved.Save(path.c_str()), kStatusOk);
  // The reporter is shared by the whole program, so it is restored below; otherwise later tests
  // would count into this one's variable.
  const OutOfMemoryReporter previous = SetOutOfMemoryReporter([] { ++outOfMemoryReports; });
  // Allocation points in order: group names, descriptions, records.
  for (int failAt = 1; failAt <= 3; ++failAt) {
    SCOPED_TRACE(failAt);
    outOfMemoryReports = 0;
    ConstantStore store;
    ArmFault(FaultPoint::Allocate, failAt);
    // Running short of memory is no load error: the status stays OK, and only the reporter and the
    // flags checked below tell of it.
    EXPECT_EQ(store.Load(path.c_str()), kStatusOk);
    DisarmFaults();
    EXPECT_EQ(outOfMemoryReports, 1);
    // A section is kept whole or not at all, and reading stops at the first failure. With failAt 2
    // the two group names stay and the descriptions are dropped; with 3 both stay and only the
    // records are missing.
    EXPECT_EQ(store.groupCount(), failAt > 1 ? 2 : 0);
    EXPECT_EQ(store.descCount(), failAt > 2 ? 2 : 0);
    EXPECT_EQ(store.entryCount(), 0u);
    // The file holds more than the store now does, so a later save must not simply overwrite it.
    EXPECT_TRUE(store.keepsPreviousFile());
    // The load says it fell short, so a command line does not answer from this store.
    EXPECT_TRUE(store.loadRanOutOfMemory());
  }
  SetOutOfMemoryReporter(previous);
  ConstantStore whole;
  ASSERT_EQ(whole.Load(path.c_str()), kStatusOk);
  EXPECT_FALSE(whole.loadRanOutOfMemory());
}

TEST(ConstantStoreMemory, AddValueOutOfMemoryLeavesTheStoreAsItWas) {
  ConstantStore store;
  store.AppendGroup("G");
  store.FindOrAppendDescription("d");
  store.AddValue(1, 0, 0);
  const OutOfMemoryReporter previous = SetOutOfMemoryReporter([] { ++outOfMemoryReports; });
  outOfMemoryReports = 0;
  for (std::uint32_t value : {1u, 2u}) {  // an existing value, then a new one
    // Armed anew on each turn, so that both the added reference to value 1 and the new entry for
    // value 2 meet a failing allocation.
    ArmFault(FaultPoint::Allocate, 1);
    EXPECT_FALSE(store.AddValue(value, 0, 0));
    DisarmFaults();
  }
  SetOutOfMemoryReporter(previous);
  EXPECT_EQ(outOfMemoryReports, 2);
  ASSERT_EQ(store.entryCount(), 1u);
  // Still the one reference from before the faults: the failed call for value 1 added no second
  // one.
  EXPECT_EQ(store.entry(0).refCount(), 1);
}

}  // namespace
}  // namespace vantorel
