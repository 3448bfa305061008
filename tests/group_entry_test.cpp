#include "definitions/group_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/definition_parser.h"
#include "platform/alert.h"
#include "platform/fault_injection.h"
#include "tests/test_support.h"

namespace vantorel {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// Group names, descriptions and entries (values with their references, in order).
void ExpectSameContents(const ConstantStore& a, const ConstantStore& b) {
  EXPECT_EQ(a.groupNames(), b.groupNames());
  EXPECT_EQ(a.descriptions(), b.descriptions());
  ASSERT_EQ(a.entryCount(), b.entryCount());
  for (std::uint32_t e = 0; e < a.entryCount(); ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(a.entry(e).value, b.entry(e).value);
    EXPECT_EQ(a.entry(e).refs, b.entry(e).refs);
  }
}

std::vector<std::uint32_t> Values(const ConstantStore& store) {
  std::vector<std::uint32_t> values;
  for (const ValueEntry& e : store.entries()) values.push_back(e.value);
  return values;
}

class GroupEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { previousReporter_ = SetOutOfMemoryReporter([] { ++outOfMemoryReports; }); }
  void TearDown() override {
    DisarmFaults();
    SetOutOfMemoryReporter(previousReporter_);
    outOfMemoryReports = 0;
  }

  // A store holding group "Old" (description initialization: 0x30, 0x10).
  void SeedStore() {
    const CommitOutcome seeded = CommitDefinition(store_, "name=\"Old\" init={30 10}", path_.c_str());
    ASSERT_EQ(seeded.result, CommitResult::Saved);
  }

  static inline int outOfMemoryReports = 0;
  TempDir dir_;
  std::string path_ = dir_.Path("vantorel.mvt");
  ConstantStore store_;
  OutOfMemoryReporter previousReporter_ = nullptr;
};

TEST_F(GroupEntryTest, NewGroupIsAddedSortedInAndSaved) {
  SeedStore();
  const CommitOutcome outcome = CommitDefinition(
      store_, "// lead\r\nname=\"New\" \"d\"={FFFFFFFF 20} init={5}", path_.c_str());
  EXPECT_EQ(outcome.parseCode, kStatusOk);
  EXPECT_EQ(outcome.caretOffset, 0u);
  EXPECT_EQ(outcome.result, CommitResult::Saved);
  EXPECT_EQ(outcome.groupIndex, 1);
  EXPECT_EQ(outcome.valuesNotAdded, 0u);

  EXPECT_EQ(store_.groupNames(), (std::vector<std::string>{"Old", "New"}));
  EXPECT_EQ(store_.descriptions(), (std::vector<std::string>{"initialization", "d"}));
  EXPECT_EQ(Values(store_), (std::vector<std::uint32_t>{5, 0x10, 0x20, 0x30, 0xFFFFFFFF}));
  EXPECT_EQ(store_.entry(0).refs, (std::vector<GroupRef>{{1, 0}}));
  EXPECT_EQ(store_.entry(4).refs, (std::vector<GroupRef>{{1, 1}}));
  std::uint32_t index = 0;
  EXPECT_EQ(store_.FindValue(0x20, index), 1);
  EXPECT_EQ(index, 2u);

  ConstantStore reloaded;
  ASSERT_EQ(reloaded.Load(path_.c_str()), kStatusOk);
  ExpectSameContents(reloaded, store_);
}

TEST_F(GroupEntryTest, TakenNameChangesNothing) {
  SeedStore();
  const std::vector<std::uint8_t> imageBefore = store_.SerializedImage();
  const testing::Bytes fileBefore = ReadFileBytes(path_);
  const CommitOutcome outcome = CommitDefinition(store_, "name=\"Old\" \"x\"={99}", path_.c_str());
  EXPECT_EQ(outcome.parseCode, kStatusOk);
  EXPECT_EQ(outcome.result, CommitResult::NameTaken);
  EXPECT_EQ(outcome.groupIndex, -1);
  EXPECT_EQ(store_.SerializedImage(), imageBefore);
  EXPECT_EQ(ReadFileBytes(path_), fileBefore);

  // Letter case makes another name.
  EXPECT_EQ(CommitDefinition(store_, "name=\"OLD\" \"x\"={99}", path_.c_str()).result, CommitResult::Saved);
}

TEST_F(GroupEntryTest, DescriptionsAreSharedAndNumbersNeverMerged) {
  SeedStore();
  const CommitOutcome outcome = CommitDefinition(
      store_, "name=\"G\" \"initialization\"={7 7} \"d\"={8} \"d\"={7} calc={10} INIT={8}",
      path_.c_str());
  ASSERT_EQ(outcome.result, CommitResult::Saved);
  // The stored "initialization" is reused, "d" is stored once for its two blocks.
  EXPECT_EQ(store_.descriptions(), (std::vector<std::string>{"initialization", "d", "calculation"}));
  std::uint32_t index = 0;
  ASSERT_EQ(store_.FindValue(7, index), 1);
  EXPECT_EQ(store_.entry(index).refs, (std::vector<GroupRef>{{1, 0}, {1, 0}, {1, 1}}));
  ASSERT_EQ(store_.FindValue(8, index), 1);
  EXPECT_EQ(store_.entry(index).refs, (std::vector<GroupRef>{{1, 1}, {1, 0}}));
  // A value shared with another group gains a reference, not an entry.
  ASSERT_EQ(store_.FindValue(0x10, index), 1);
  EXPECT_EQ(store_.entry(index).refs, (std::vector<GroupRef>{{0, 0}, {1, 2}}));
  EXPECT_EQ(store_.perGroupTotals()[1], 6);
}

// What the commit finds under the lock decides, not what was read before it: a file
// put at the path meanwhile that is not a database is left alone when the commit is
// told to refuse such files (the command line's add), and kept aside as .bak otherwise
// (the dialog); a database another writer saved that memory does not suffice to read
// is not saved over.
TEST_F(GroupEntryTest, TheFileAsFoundUnderTheLockDecides) {
  SeedStore();
  const std::string foreign = "plain notes, written over the database meanwhile\n";
  testing::WriteFileText(path_, foreign);
  const CommitOutcome refused =
      CommitDefinition(store_, "name=\"New\" init={5}", path_.c_str(), false, ForeignFile::Refuse);
  EXPECT_EQ(refused.result, CommitResult::NotADatabase);
  EXPECT_EQ(store_.FindGroup("New"), -1);
  EXPECT_EQ(ReadFileBytes(path_), testing::Bytes(foreign.begin(), foreign.end()));
  EXPECT_FALSE(testing::PathExists(path_ + ".bak"));

  const CommitOutcome setAside = CommitDefinition(store_, "name=\"New\" init={5}", path_.c_str());
  EXPECT_EQ(setAside.result, CommitResult::Saved);
  EXPECT_EQ(ReadFileBytes(path_ + ".bak"), testing::Bytes(foreign.begin(), foreign.end()));
  EXPECT_EQ(store_.backupPath(), path_ + ".bak");
  EXPECT_FALSE(store_.foundForeignFile());

  // Another writer saves a bigger database; this writer's reload of it runs out of
  // memory: nothing is added and that writer's file stays.
  ConstantStore other;
  ASSERT_EQ(other.Load(path_.c_str()), kStatusOk);
  ASSERT_EQ(CommitDefinition(other, "name=\"Other\" init={6 7 8}", path_.c_str()).result, CommitResult::Saved);
  const testing::Bytes othersFile = ReadFileBytes(path_);
  ArmFault(FaultPoint::Allocate, 1);
  const CommitOutcome starved = CommitDefinition(store_, "name=\"Third\" init={9}", path_.c_str());
  DisarmFaults();
  EXPECT_EQ(starved.result, CommitResult::StoreRefused);
  EXPECT_EQ(outOfMemoryReports, 1);
  EXPECT_EQ(ReadFileBytes(path_), othersFile);
  EXPECT_EQ(store_.FindGroup("Third"), -1);
}

TEST_F(GroupEntryTest, FailedSaveKeepsTheGroupInMemory) {
  const std::string unwritable = dir_.Path("missing") + "/vantorel.mvt";
  const CommitOutcome outcome = CommitDefinition(store_, "name=\"G\" init={1}", unwritable.c_str());
  EXPECT_EQ(outcome.result, CommitResult::NotSaved);
  EXPECT_EQ(store_.FindGroup("G"), 0);
  EXPECT_EQ(Values(store_), (std::vector<std::uint32_t>{1}));

  // A later successful save writes the whole store, the earlier group included.
  const CommitOutcome next = CommitDefinition(store_, "name=\"H\" init={2}", path_.c_str());
  ASSERT_EQ(next.result, CommitResult::Saved);
  ConstantStore reloaded;
  ASSERT_EQ(reloaded.Load(path_.c_str()), kStatusOk);
  ExpectSameContents(reloaded, store_);
}

TEST_F(GroupEntryTest, InvalidTextOrRunningScanLeavesTheStoreAlone) {
  SeedStore();
  const std::vector<std::uint8_t> imageBefore = store_.SerializedImage();
  struct Case {
    const char* name;
    std::string text;
    bool scanning;
    StatusCode code;
    std::size_t caret;
  };
  const Case cases[] = {
      {"empty editor", "", false, kStatusNoNameIdentifier, 0},
      {"error on a later line", "name=\"N\"\r\ninit={1}\r\ncalc={2 x}", false, kStatusBadNumber, 28},
      {"marker byte", "name=\"N\x01\" init={1}", false, kStatusNoQuote, 7},
      {"valid text while scanning", "name=\"N\" init={1}", true, kStatusOk, 0},
      {"invalid text while scanning", "name=\"N\" init={}", true, kStatusNoNumber, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommitOutcome outcome = CommitDefinition(store_, c.text, path_.c_str(), c.scanning);
    EXPECT_EQ(outcome.parseCode, c.code);
    EXPECT_EQ(outcome.caretOffset, c.caret);
    EXPECT_EQ(outcome.result, c.scanning && c.code == kStatusOk ? CommitResult::RefusedWhileScanning
                                                                : CommitResult::SyntaxError);
    EXPECT_EQ(store_.SerializedImage(), imageBefore);
  }
}

TEST_F(GroupEntryTest, RefusedNumberLeavesTheRestOfTheGroup) {
  // The second number's allocation fails: the store reports it and the commit goes on.
  ArmFault(FaultPoint::Allocate, 2);
  const CommitOutcome outcome = CommitDefinition(store_, "name=\"G\" init={1 2 3}", path_.c_str());
  DisarmFaults();
  EXPECT_EQ(outcome.result, CommitResult::Saved);
  EXPECT_EQ(outcome.valuesNotAdded, 1u);
  EXPECT_EQ(outOfMemoryReports, 1);
  EXPECT_EQ(Values(store_), (std::vector<std::uint32_t>{1, 3}));
}

TEST_F(GroupEntryTest, FullStoreRefusesTheGroupWhole) {
  for (std::size_t g = 0; g < ConstantStore::kMaxGroups; ++g) {
    ASSERT_EQ(store_.AppendGroup("g" + std::to_string(g)), static_cast<int>(g));
  }
  const CommitOutcome outcome = CommitDefinition(store_, "name=\"G\" \"new\"={1}", path_.c_str());
  EXPECT_EQ(outcome.parseCode, kStatusOk);
  EXPECT_EQ(outcome.result, CommitResult::DatabaseFull);
  EXPECT_EQ(store_.groupCount(), ConstantStore::kMaxGroups);
  EXPECT_EQ(store_.descCount(), 0);
  EXPECT_EQ(store_.entryCount(), 0u);
}

// A definition of `count` numbers, each `value`, under one description.
std::string Repeated(const std::string& name, std::uint32_t value, std::size_t count) {
  std::string text = "name=\"" + name + "\" init={";
  const std::string number = std::to_string(value) + " ";
  text.reserve(text.size() + count * number.size() + 1);
  for (std::size_t i = 0; i < count; ++i) text += number;
  return text + "}";
}

// The 16-bit limits refuse a group whole, before anything of it is kept: 65,535
// numbers in one group (its counter), 65,535 references to one value (the record's
// count), with what is stored counted too. At the limit itself the group goes in.
TEST_F(GroupEntryTest, GroupsBeyondTheSixteenBitLimitsAreRefusedWhole) {
  const CommitOutcome tooMany = CommitDefinition(store_, Repeated("too many", 9, 65536), path_.c_str());
  EXPECT_EQ(tooMany.result, CommitResult::TooManyNumbers);
  EXPECT_EQ(store_.groupCount(), 0);
  EXPECT_FALSE(testing::PathExists(path_));

  const CommitOutcome atLimit = CommitDefinition(store_, Repeated("at the limit", 7, 65535), path_.c_str());
  ASSERT_EQ(atLimit.result, CommitResult::Saved);
  ASSERT_EQ(store_.entryCount(), 1u);
  EXPECT_EQ(store_.entry(0).refs.size(), 65535u);
  EXPECT_EQ(store_.perGroupTotals()[0], 65535);
  const testing::Bytes saved = ReadFileBytes(path_);

  // One more reference to 7, among new values: refused, and nothing of it stays.
  const CommitOutcome oneMore = CommitDefinition(store_, "name=\"one more\" init={1 7 8}", path_.c_str());
  EXPECT_EQ(oneMore.result, CommitResult::ValueFull);
  EXPECT_EQ(oneMore.refusedValue, 7u);
  EXPECT_EQ(store_.groupCount(), 1);
  EXPECT_EQ(store_.entryCount(), 1u);
  EXPECT_EQ(ReadFileBytes(path_), saved);
  // Other values are still welcome.
  EXPECT_EQ(CommitDefinition(store_, "name=\"other\" init={1 8}", path_.c_str()).result, CommitResult::Saved);
}

}  // namespace
}  // namespace vantorel
