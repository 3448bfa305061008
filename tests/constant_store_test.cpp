/*
 * Checks the in-memory store of 32-bit values, each held once as an entry with a list of
 * references to a group and a description. Values are added at the end, and SortValues puts them
 * in unsigned order and readies the search, so the tests sort before they rely on a lookup. Groups
 * and descriptions are named by their 16-bit index, handed out from 0 in order of appending. The
 * later tests cover the totals per group, name matching and the limits of those indexes.
 */
#include "store/constant_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vantorel {
namespace {

// Keeps the entries' own order, so a test can see whether the store has been sorted.
std::vector<std::uint32_t> Values(const ConstantStore& store) {
  std::vector<std::uint32_t> out;
  for (const ValueEntry& e : store.entries()) out.push_back(e.value);
  return out;
}

// On a fresh store the group and the description both get index 0, which is why callers go on to
// add values under (0, 0). The totals are not recomputed here.
ConstantStore& Fill(ConstantStore& store, const std::vector<std::uint32_t>& values) {
  const int g = store.AppendGroup("G");
  const int d = store.FindOrAppendDescription("d");
  for (std::uint32_t v : values) store.AddValue(v, static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(d));
  store.SortValues();
  return store;
}

TEST(ConstantStore, EmptyStoreFindsNothingAndSortIsHarmless) {
  ConstantStore store;
  store.SortValues();
  // A value no lookup would give by chance: it must still be there after both misses.
  std::uint32_t index = 77;
  EXPECT_EQ(store.FindValue(0, index), 0);
  EXPECT_EQ(store.FindValueSorted(0, index), 0);
  EXPECT_EQ(index, 77u);
}

TEST(ConstantStore, FindsEveryStoredValueAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> values;
  };
  const Case cases[] = {
      {"one entry", {42}},
      {"two entries", {7, 3}},
      {"unsigned extremes", {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0, 1}},
      {"many", {}},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    // The empty list marks the case whose values are generated here.
    if (c.values.empty()) {
      std::mt19937 rng(5);
      while (c.values.size() < 3000) c.values.push_back(rng());
      std::sort(c.values.begin(), c.values.end());
      // A repeated value would become a second reference and not a second entry, so the store
      // would hold fewer values than the sorted list it is compared with.
      c.values.erase(std::unique(c.values.begin(), c.values.end()), c.values.end());
      // Undoes the sort above, so that SortValues has real work to do.
      std::shuffle(c.values.begin(), c.values.end(), rng);
    }
    ConstantStore store;
    Fill(store, c.values);
    std::vector<std::uint32_t> sorted = c.values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Values(store), sorted);  // unsigned order: 0x80000000 after 0x7FFFFFFF
    for (std::uint32_t v : c.values) {
      std::uint32_t index = 0;
      ASSERT_EQ(store.FindValue(v, index), 1) << v;
      EXPECT_EQ(store.entry(index).value, v);
    }
    // Neighbours of stored values, and values outside the range, are not found.
    for (std::uint32_t v : c.values) {
      // Unsigned arithmetic wraps: the neighbours of 0 are 0xFFFFFFFF and 1. In the extremes case
      // both are stored, so the next line skips them.
      for (std::uint32_t probe : {v - 1, v + 1}) {
        if (std::binary_search(sorted.begin(), sorted.end(), probe)) continue;
        std::uint32_t index = 0;
        EXPECT_EQ(store.FindValue(probe, index), 0) << probe;
      }
    }
  }
}

TEST(ConstantStore, NewValueGoesLastUntilSorted) {
  ConstantStore store;
  Fill(store, {10, 20, 30});
  store.AddValue(15, 0, 0);
  EXPECT_EQ(Values(store), (std::vector<std::uint32_t>{10, 20, 30, 15}));
  // Before sorting the search only reads the table it has (its ends still answer).
  std::uint32_t index = 0;
  EXPECT_EQ(store.FindValue(10, index), 1);
  store.SortValues();
  EXPECT_EQ(Values(store), (std::vector<std::uint32_t>{10, 15, 20, 30}));
  ASSERT_EQ(store.FindValue(15, index), 1);
  EXPECT_EQ(index, 1u);
}

// The search form describes the entries exactly as they are, or is absent: a new value
// makes it stale until the next sort, a reference to a stored value does not.
TEST(ConstantStore, SearchFormIsAbsentWhileANewValueIsUnsorted) {
  ConstantStore store;
  EXPECT_EQ(store.search(), nullptr);  // never sorted
  Fill(store, {10, 20, 30});
  ASSERT_NE(store.search(), nullptr);
  EXPECT_EQ(std::vector<std::uint32_t>(store.search()->values().begin(), store.search()->values().end()),
            (std::vector<std::uint32_t>{10, 20, 30}));
  ASSERT_TRUE(store.AddValue(20, 0, 0));
  EXPECT_NE(store.search(), nullptr);
  ASSERT_TRUE(store.AddValue(5, 0, 0));
  EXPECT_EQ(store.search(), nullptr);
  // Adding to either kind of entry while unsorted finds the entry it belongs to.
  ASSERT_TRUE(store.AddValue(5, 0, 0));
  ASSERT_TRUE(store.AddValue(30, 0, 0));
  EXPECT_EQ(store.entryCount(), 4u);
  // The entries now stand as 10, 20, 30, 5, so entry 3 is the new value and entry 2 is 30, each
  // with two references.
  EXPECT_EQ(store.entry(3).refs.size(), 2u);
  EXPECT_EQ(store.entry(2).refs.size(), 2u);
  store.SortValues();
  const ValueSearch* search = store.search();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->size(), 4u);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    // The index answers with the position after sorting: 5, 10, 20, 30 are entries 0 to 3.
    EXPECT_EQ(search->index().Find(store.entry(e).value), e);
    EXPECT_TRUE(search->filter().MayContain(store.entry(e).value));
  }
  EXPECT_EQ(search->index().Find(15), ValueIndex::kNoEntry);
}

TEST(ConstantStore, ReferencesAreNeverMergedAndTotalsCountThem) {
  ConstantStore store;
  const auto a = static_cast<std::uint16_t>(store.AppendGroup("A"));
  const auto b = static_cast<std::uint16_t>(store.AppendGroup("B"));
  const auto empty = static_cast<std::uint16_t>(store.AppendGroup("Empty"));
  const auto d0 = static_cast<std::uint16_t>(store.FindOrAppendDescription("first"));
  const auto d1 = static_cast<std::uint16_t>(store.FindOrAppendDescription("second"));
  store.AddValue(5, a, d0);
  store.AddValue(5, a, d0);  // same value, group and description: a second reference
  store.AddValue(5, b, d1);  // existing value, other group: a reference, no new entry
  store.AddValue(9, a, d1);
  store.AddValue(9, a, d0);
  store.SortValues();
  store.RecomputeTotals();
  ASSERT_EQ(store.entryCount(), 2u);
  EXPECT_EQ(store.entry(0).refs,
            (std::vector<GroupRef>{{a, d0}, {a, d0}, {b, d1}}));
  // A has two references from value 5 and two from 9, B has one, and the group without references
  // keeps its place with 0.
  EXPECT_EQ(store.perGroupTotals(), (std::vector<std::uint16_t>{4, 1, 0}));
  (void)empty;
  // The first reference to a group decides its description.
  EXPECT_EQ(store.DescriptionFor(1, a), "second");
  // Entry 1 is value 9, added with d1 before d0, so sorting must leave the order of references
  // within an entry alone.
  EXPECT_EQ(store.DescriptionIndexFor(1, a), d1);
  EXPECT_EQ(store.DescriptionFor(0, b), "second");
  // Group 2 exists but value 5 has no reference to it: the index form gives -1, the text form an
  // empty string.
  EXPECT_EQ(store.DescriptionIndexFor(0, 2), -1);
  EXPECT_EQ(store.DescriptionFor(0, 2), "");
}

TEST(ConstantStore, NamesAndDescriptionsAreCaseSensitiveAndHeldOnce) {
  ConstantStore store;
  EXPECT_EQ(store.AppendGroup("md5"), 0);
  EXPECT_EQ(store.AppendGroup("MD5"), 1);
  EXPECT_EQ(store.FindGroup("MD5"), 1);
  EXPECT_EQ(store.FindGroup("Md5"), -1);
  EXPECT_EQ(store.FindOrAppendDescription("init"), 0);
  EXPECT_EQ(store.HasDescription("Init"), 0);
  EXPECT_EQ(store.HasDescription("init"), 1);
  EXPECT_EQ(store.FindOrAppendDescription("init"), 0);
  EXPECT_EQ(store.descCount(), 1);
  store.RecomputeTotals();
  EXPECT_EQ(store.maxGroupNameLen(), 3);
}

TEST(ConstantStore, LimitsOfTheSixteenBitIndexes) {
  ConstantStore store;
  // The same name is appended each time: AppendGroup gives a new index even for a name already
  // held, unlike FindOrAppendDescription.
  for (std::size_t i = 0; i < ConstantStore::kMaxGroups; ++i) ASSERT_GE(store.AppendGroup("g"), 0);
  EXPECT_EQ(store.AppendGroup("one too many"), -1);
  EXPECT_EQ(store.groupCount(), 65535);
  store.FindOrAppendDescription("d");
  for (std::size_t i = 0; i < ConstantStore::kMaxRefs; ++i) ASSERT_TRUE(store.AddValue(1, 0, 0));
  // The refused reference must leave the count at 65535; one more would wrap a 16-bit count to 0.
  EXPECT_FALSE(store.AddValue(1, 0, 0));
  EXPECT_EQ(store.entry(0).refCount(), 65535);
}

}  // namespace
}  // namespace vantorel
