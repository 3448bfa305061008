// Each shipped group, written as a file of its own values in the form its name declares
// (every form is stored as the 32-bit words it makes in memory: byte tables four
// entries a word, 16-bit tables two, 64-bit words as low and high half), is found whole
// by a scan with the shipped database, and no other group is whole there but those
// data/README.md lists as contained in it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scan/result_views.h"
#include "scan/scan_engine.h"
#include "store/constant_store.h"
#include "tests/data_proofs/catalog_access.h"
#include "tests/test_support.h"

namespace vantorel::data_proofs {
namespace {

// Group (file stem) -> the groups whose every value it also holds: the look-alikes
// data/README.md lists under "Groups that share values".
const std::map<std::string, std::set<std::string>>& ContainedGroups() {
  static const std::map<std::string, std::set<std::string>> kContained = {
      {"sha1", {"md4"}},         {"ripemd160", {"md4"}},    {"sha512", {"sha256"}},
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
      for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(entry.value >> (8 * k)));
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

}  // namespace
}  // namespace vantorel::data_proofs
