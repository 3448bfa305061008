// The database the build makes from data/ (bin/vantorel.mvt, through the program's own
// definition parser and commit path) holds every generated group with exactly its
// shipped values, so what the proofs prove is what users get.
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>

#include "store/constant_store.h"
#include "tests/data_proofs/catalog_access.h"
#include "tests/test_support.h"
#include "tools/constant_generators/group_catalog.h"

namespace vantorel::data_proofs {
namespace {

TEST(ShippedDatabase, HoldsEveryGroupWithExactlyItsShippedValues) {
  ConstantStore store;
  const std::string path = testing::BinaryPath("bin/vantorel.mvt");
  ASSERT_EQ(store.Load(path.c_str()), kStatusOk) << path;
  const auto& catalog = Catalog();
  EXPECT_EQ(store.groupCount(), catalog.size());
  // Every (value, description) pair each group holds in the store.
  std::unordered_map<int, std::vector<std::pair<std::uint32_t, std::string>>> pairs;
  for (const auto& entry : store.entries()) {
    for (const auto& ref : entry.refs) {
      pairs[ref.group].emplace_back(entry.value, store.description(ref.desc));
    }
  }
  for (const auto& group : catalog) {
    SCOPED_TRACE(group.name);
    const int index = store.FindGroup(group.name);
    ASSERT_GE(index, 0);
    std::vector<std::pair<std::uint32_t, std::string>> expected;
    for (const auto& block : generators::Ship(group).group.blocks) {
      for (std::uint32_t value : block.values) expected.emplace_back(value, block.description);
    }
    auto stored = pairs[index];
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
    ASSERT_LT(static_cast<std::size_t>(index), store.perGroupTotals().size());
    EXPECT_EQ(store.perGroupTotals()[index], expected.size());
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
