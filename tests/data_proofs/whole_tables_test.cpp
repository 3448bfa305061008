// Each shipped group's values laid out as one table inside a file of other data (seeded
// random bytes, at an odd offset) are judged a table by the chance model, small groups
// included: a table of a few words whose every value is there, with nothing between, is
// no chance even when its words are of little information (DES's permutations, the
// Base64 alphabet). The same words spread over the file are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "scan/findings_orders.h"
#include "scan/scan_engine.h"
#include "scan/store_findings.h"
#include "store/constant_store.h"
#include "tests/data_proofs/byte_order.h"
#include "tests/test_support.h"

namespace vantorel::data_proofs {
namespace {

std::vector<std::uint32_t> ValuesOf(const ConstantStore& store, int group) {
  std::vector<std::uint32_t> values;
  for (const auto& entry : store.entries()) {
    for (const auto& ref : entry.refs) {
      if (ref.group != group) continue;
      values.push_back(entry.value);
      break;
    }
  }
  return values;
}

// The group's best verdict in `file`, read little-endian.
const GroupFinding* FindingOf(const OrderedStore& ordered, const std::vector<GroupFinding>& findings, int group) {
  for (const GroupFinding& f : findings) {
    if (ordered.Origin(f.input.group).source == group) return &f;
  }
  return nullptr;
}

TEST(WholeTables, EachGroupsTableInsideOtherDataIsJudgedATableAndItsSpreadWordsAreNot) {
  ConstantStore reference;
  ASSERT_EQ(reference.Load(testing::BinaryPath("bin/vantorel.mvt").c_str()), kStatusOk);
  OrderedStore ordered;
  ASSERT_TRUE(ordered.Build(reference, ByteOrders::Little));
  std::mt19937_64 random(20261222);
  for (std::uint16_t g = 0; g < reference.groupCount(); ++g) {
    SCOPED_TRACE(reference.groupName(g));
    const std::vector<std::uint32_t> values = ValuesOf(reference, g);
    // A group of three values or fewer is a few constants, not a table.
    if (values.size() < 4) continue;
    Bytes file(1u << 20);
    for (auto& b : file) b = static_cast<std::uint8_t>(random());
    Bytes table;
    for (const std::uint32_t v : values) AppendLittleEndian(table, v, 4);
    const std::size_t at = 0x40001;
    std::copy(table.begin(), table.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    ScanHits hits;
    ScanNotices notices;
    ASSERT_EQ(ScanWorker(file, ordered.store(), hits, notices), ScanOutcome::Complete);
    std::vector<GroupFinding> findings = FindingsFromScan(ordered, hits, file.size());
    const GroupFinding* laidOut = FindingOf(ordered, findings, g);
    ASSERT_NE(laidOut, nullptr);
    EXPECT_TRUE(laidOut->tableLikely) << values.size() << " values, best chance " << laidOut->bestChance();
    const std::uint32_t foundLaidOut = laidOut->found;  // the findings are replaced below

    // The same words spread evenly over the file (at least 245 bytes apart, more than
    // an occurrence's gap): found, all of them, and no table.
    for (std::size_t i = 0; i < table.size(); ++i) file[at + i] = static_cast<std::uint8_t>(random());
    const std::size_t step = (file.size() - 8) / (values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::size_t place = step * (i + 1) + 5;
      for (int k = 0; k < 4; ++k) file[place + k] = table[4 * i + k];
    }
    ASSERT_EQ(ScanWorker(file, ordered.store(), hits, notices), ScanOutcome::Complete);
    findings = FindingsFromScan(ordered, hits, file.size());
    const GroupFinding* scattered = FindingOf(ordered, findings, g);
    ASSERT_NE(scattered, nullptr);
    EXPECT_EQ(scattered->found, foundLaidOut);
    EXPECT_FALSE(scattered->tableLikely) << "best chance " << scattered->bestChance();
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
