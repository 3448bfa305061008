// Each shipped group, written as a file of its own values in the form its name declares
// (every form is stored as the 32-bit words it makes in memory: byte tables four
// entries a word, 16-bit tables two, 64-bit words as low and high half), is found whole
// by a scan with the shipped database, and no other group is whole there but those
// data/README.md lists as contained in it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scan/findings_orders.h"
#include "scan/result_views.h"
#include "scan/store_findings.h"
#include "scan/scan_engine.h"
#include "store/constant_store.h"
#include "tests/data_proofs/byte_order.h"
#include "tests/data_proofs/catalog_access.h"
#include "tests/test_support.h"

namespace vantorel::data_proofs {
namespace {

// Group (file stem) -> the groups whose every value it also holds: the look-alikes
// data/README.md lists under "Groups that share values".
const std::map<std::string, std::set<std::string>>& ContainedGroups() {
  static const std::map<std::string, std::set<std::string>> kContained = {
      {"md4", {"md_initial"}},   {"md5", {"md_initial"}},   {"sha1", {"md4", "md_initial"}},
      {"ripemd160", {"md4", "md_initial"}},                 {"sha512", {"sha256"}},
      {"sha384", {"sha224"}},    {"blake2b", {"blake2s"}},  {"blowfish", {"haval"}},
      {"xxhash64", {"xxhash32"}}};
  return kContained;
}

// The stored values of one group, little-endian, one after the other.
Bytes FixtureOf(const ConstantStore& store, int group) {
  Bytes bytes;
  for (const auto& entry : store.entries()) {
    for (const auto& ref : entry.refs) {
      if (ref.group != group) continue;
      AppendLittleEndian(bytes, entry.value, 4);
      break;
    }
  }
  return bytes;
}

TEST(GroupFixtures, EachGroupAloneIsWholeWithOnlyItsListedLookAlikes) {
  const std::string database = testing::BinaryPath("bin/vantorel.mvt");
  ConstantStore reference;
  ASSERT_EQ(reference.Load(database.c_str()), kStatusOk) << database;
  std::map<std::string, std::string> stemOfName;
  for (const auto& group : Catalog()) stemOfName[group.name] = group.fileStem;

  for (const auto& group : Catalog()) {
    SCOPED_TRACE(group.fileStem);
    const int index = reference.FindGroup(group.name);
    ASSERT_GE(index, 0);
    const Bytes fixture = FixtureOf(reference, index);
    ASSERT_FALSE(fixture.empty());

    ScanHits hits;
    ScanNotices notices;
    ASSERT_EQ(ScanWorker(fixture, reference, hits, notices), ScanOutcome::Complete);
    std::set<std::string> whole;
    for (const auto& row : SummaryRows(reference, hits)) {
      if (row.found == row.total && row.total > 0) whole.insert(stemOfName[row.name]);
    }
    std::set<std::string> expected{group.fileStem};
    const auto contained = ContainedGroups().find(group.fileStem);
    if (contained != ContainedGroups().end()) {
      expected.insert(contained->second.begin(), contained->second.end());
    }
    EXPECT_EQ(whole, expected);
  }
}

// The same fixtures judged by the chance model, read little-endian as they are written:
// no group but the fixture's own is judged present (look-alikes are marked as sharing
// its values instead), so nothing else rises above the chance line.
TEST(GroupFixtures, NoOtherGroupIsJudgedPresentInAGroupsFixture) {
  const std::string database = testing::BinaryPath("bin/vantorel.mvt");
  ConstantStore reference;
  ASSERT_EQ(reference.Load(database.c_str()), kStatusOk) << database;
  OrderedStore ordered;
  ASSERT_TRUE(ordered.Build(reference, ByteOrders::Little));
  int ownPresent = 0;
  for (const auto& group : Catalog()) {
    SCOPED_TRACE(group.fileStem);
    const int index = reference.FindGroup(group.name);
    ASSERT_GE(index, 0);
    const Bytes fixture = FixtureOf(reference, index);
    ScanHits hits;
    ScanNotices notices;
    ASSERT_EQ(ScanWorker(fixture, ordered.store(), hits, notices), ScanOutcome::Complete);
    bool own = false;
    for (const auto& finding : FindingsFromScan(ordered, hits, fixture.size())) {
      const int source = ordered.Origin(finding.input.group).source;
      if (!finding.present()) continue;
      if (source == index) {
        own = true;
        ++ownPresent;
      } else {
        ADD_FAILURE() << reference.groupName(source) << " is judged present in the fixture of "
                      << group.name;
      }
    }
    // A group of a few dozen values or fewer (TEA's three, a curve's limbs, DES's PC
    // tables) is too short for the model to tell from chance on its own; a table of 64
    // values or more must be judged present in its own fixture.
    EXPECT_TRUE(own || fixture.size() / 4 < 64) << group.name << " is not judged present";
  }
  EXPECT_GT(ownPresent, 0);
}

}  // namespace
}  // namespace vantorel::data_proofs
