#include "scan/findings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scan/finding_thresholds.h"
#include "scan/findings_orders.h"
#include "store/constant_store.h"

namespace vantorel {
namespace {

// Strong values for the fixtures: odd multiples of a large odd constant.
std::uint32_t Strong(std::uint32_t i) { return 0x9E3779B1u * (2 * i + 1); }

struct PlacedGroup {
  std::string name;
  std::vector<std::uint32_t> values;
  // (offset, index into values), ascending
  std::vector<std::pair<std::uint32_t, std::uint32_t>> hits = {};
  ByteOrder order = ByteOrder::Little;
  int group = -1;  // the group's number when it is another's in the other order; else its index
  std::vector<std::uint16_t> blockOf = {};  // each value's block; all in one when empty
};

// A table of `values[from .. from+n)` at `base`, stride 4.
void PlaceTable(PlacedGroup& g, std::uint32_t base, std::uint32_t from, std::uint32_t n, std::uint32_t stride = 4) {
  for (std::uint32_t i = 0; i < n; ++i) g.hits.push_back({base + stride * i, from + i});
}

std::vector<GroupFinding> Judge(std::vector<PlacedGroup> groups, std::uint64_t fileSize = 1u << 20) {
  FindingsBuilder builder(fileSize);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    PlacedGroup& placed = groups[g];
    std::sort(placed.hits.begin(), placed.hits.end());
    FindingInput input;
    input.group = static_cast<std::uint16_t>(placed.group >= 0 ? placed.group : static_cast<int>(g));
    input.order = placed.order;
    input.total = static_cast<std::uint32_t>(placed.values.size());
    std::vector<std::string> blocks = {"table"};
    for (const std::uint16_t b : placed.blockOf) {
      while (blocks.size() <= b) blocks.push_back("block " + std::to_string(blocks.size()));
    }
    input.blocks = BlockNames(blocks);
    std::vector<std::uint32_t> counts(placed.values.size(), 0);
    for (const auto& hit : placed.hits) ++counts[hit.second];
    for (std::size_t v = 0; v < placed.values.size(); ++v) {
      const std::uint16_t block = v < placed.blockOf.size() ? placed.blockOf[v] : 0;
      input.values.push_back({placed.values[v], block, counts[v]});
    }
    GroupHits hits = builder.Open(input, HitDirection::Ascending);
    for (const auto& [offset, value] : placed.hits) hits.Add(offset, value);
    builder.Close(std::move(input), std::move(hits));
  }
  return builder.Finish();
}

std::vector<std::uint32_t> StrongValues(std::uint32_t from, std::uint32_t n) {
  std::vector<std::uint32_t> v;
  for (std::uint32_t i = 0; i < n; ++i) v.push_back(Strong(from + i));
  return v;
}

TEST(Findings, AWholeTableIsPresentAndScatteredHitsAreNot) {
  PlacedGroup table{"T", StrongValues(0, 64)};
  PlaceTable(table, 0x4000, 0, 64);
  PlacedGroup scattered{"S", StrongValues(100, 8)};
  for (std::uint32_t i = 0; i < 8; ++i) scattered.hits.push_back({i * 100000, i});  // all found, far apart
  const std::vector<GroupFinding> got = Judge({table, scattered});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0].present());
  EXPECT_EQ(got[0].found, 64u);
  ASSERT_EQ(got[0].best, 0);
  EXPECT_LT(got[0].bestChance(), 1e-12);
  EXPECT_FALSE(got[1].present());
  EXPECT_EQ(got[1].found, 8u);  // 100% of the values, and no table
  EXPECT_TRUE(got[1].occurrences.empty());
}

// A group whose values are all part of a larger present group's, found inside that
// group's table, is shared with it (HAVAL's constants are the start of Blowfish's).
TEST(Findings, AGroupInsideALargerTableOfAnotherIsSharedWithIt) {
  PlacedGroup large{"Blowfish-like", StrongValues(0, 200)};
  PlaceTable(large, 0x1000, 0, 200);
  PlacedGroup part{"HAVAL-like", StrongValues(0, 40)};
  PlaceTable(part, 0x1000, 0, 40);
  const std::vector<GroupFinding> got = Judge({part, large});
  EXPECT_TRUE(got[1].present());
  EXPECT_TRUE(got[0].tableLikely);
  EXPECT_FALSE(got[0].present());
  EXPECT_EQ(got[0].sharedWith, (std::vector<std::size_t>{1}));
}

// SHA-256's K are the high halves of SHA-512's: a file holding SHA-256's own table
// keeps SHA-256 present beside SHA-512, even though SHA-512 holds every value of it.
TEST(Findings, ATableOfItsOwnKeepsAGroupPresentThoughAnotherHoldsItsValues) {
  PlacedGroup wide{"SHA-512-like", StrongValues(0, 160)};
  PlaceTable(wide, 0x8000, 0, 160);
  PlacedGroup narrow{"SHA-256-like", StrongValues(0, 64)};
  for (std::uint32_t i = 0; i < 64; ++i) narrow.values[i] = wide.values[2 * i];  // the high halves
  PlaceTable(narrow, 0x8000, 0, 64, 8);  // inside the wide table: explained by it
  PlaceTable(narrow, 0x2000, 0, 64);     // and a table of its own
  // The wide group's values also occur where the narrow table is.
  for (std::uint32_t i = 0; i < 64; ++i) wide.hits.push_back({0x2000 + 4 * i, 2 * i});
  std::vector<GroupFinding> got = Judge({narrow, wide});
  EXPECT_TRUE(got[1].present());
  EXPECT_TRUE(got[0].present()) << "shared with " << got[0].sharedWith.size();
  // Without the table of its own, it is the wide group's.
  narrow.hits.erase(std::remove_if(narrow.hits.begin(), narrow.hits.end(),
                                   [](const auto& h) { return h.first < 0x8000; }),
                    narrow.hits.end());
  wide.hits.erase(std::remove_if(wide.hits.begin(), wide.hits.end(), [](const auto& h) { return h.first < 0x8000; }),
                  wide.hits.end());
  got = Judge({narrow, wide});
  EXPECT_FALSE(got[0].present());
  EXPECT_EQ(got[0].sharedWith, (std::vector<std::size_t>{1}));
}

// Two groups of the same values in the same table: the one taken first keeps it, the
// other is shared, even with a value of its own found alone; a table of its own keeps
// it present.
TEST(Findings, EqualTablesGoToTheGroupOfMoreFoundValuesAndATableOfItsOwnKeepsAGroup) {
  PlacedGroup first{"A", StrongValues(0, 40)};
  PlaceTable(first, 0x1000, 0, 40);
  for (std::uint32_t i = 0; i < 20; ++i) {  // found elsewhere, each alone
    first.values.push_back(Strong(500 + i));
    first.hits.push_back({0x90000 + 0x1000 * i, 40 + i});
  }
  PlacedGroup second{"B", StrongValues(0, 40)};
  PlaceTable(second, 0x1000, 0, 40);
  second.values.push_back(Strong(600));  // a value of its own, not found
  std::vector<GroupFinding> got = Judge({second, first});
  EXPECT_TRUE(got[1].present());
  EXPECT_EQ(got[0].sharedWith, (std::vector<std::size_t>{1}));
  second.hits.push_back({0xA0000, 40});  // now found, alone: no table of its own
  got = Judge({second, first});
  EXPECT_EQ(got[0].sharedWith, (std::vector<std::size_t>{1}));
  for (std::uint32_t i = 0; i < 12; ++i) second.values.push_back(Strong(700 + i));
  PlaceTable(second, 0xB0000, 41, 12);  // a table nobody else has
  got = Judge({second, first});
  EXPECT_TRUE(got[0].present());
  EXPECT_TRUE(got[1].present());
}

// A group seen by chance whose values all belong to a present group is marked shared
// as well (MD4 through MD5's and SHA-1's values), and stays not present.
TEST(Findings, AGroupSeenByChanceIsMarkedSharedWhenPresentGroupsHoldItsValues) {
  PlacedGroup present{"MD5-like", StrongValues(0, 64)};
  PlaceTable(present, 0x3000, 0, 64);
  PlacedGroup loose{"MD4-like", {Strong(3), Strong(10), Strong(900)}};
  loose.hits = {{0x50000, 0}, {0x70000, 1}};  // Strong(900) not found
  const std::vector<GroupFinding> got = Judge({loose, present});
  EXPECT_FALSE(got[0].tableLikely);
  EXPECT_FALSE(got[0].present());
  EXPECT_EQ(got[0].sharedWith, (std::vector<std::size_t>{1}));
}

// Sharing goes by place and so by the bytes: a group read big-endian shares with the
// group that holds its values swapped (a table and its bytes-swapped twin).
TEST(Findings, SharingGoesByTheBytesAsRead) {
  PlacedGroup twin{"T (bytes swapped)", StrongValues(0, 100)};
  PlaceTable(twin, 0x1000, 0, 100);
  PlacedGroup big{"T", {}, {}, ByteOrder::Big};
  for (const std::uint32_t v : twin.values) big.values.push_back(SwapBytes(v));
  PlaceTable(big, 0x1000, 0, 100);
  std::vector<GroupFinding> got = Judge({big, twin});
  EXPECT_TRUE(got[1].present());  // little-endian first when both found as many
  EXPECT_EQ(got[0].sharedWith, (std::vector<std::size_t>{1}));
}

// A table read in the wrong order at a misaligned offset can give words that are the
// group's values again (DES's SP words, rotated or swapped, are SP words): that reading
// lies inside the table of the same group in the other order and is none of its own,
// though its words as read are not the values that order found. A table of its own in
// the other order, elsewhere, stays present.
TEST(Findings, AReadingInsideTheSameGroupsTableInTheOtherOrderIsSharedWithIt) {
  PlacedGroup little{"SP", StrongValues(0, 100), {}, ByteOrder::Little, 7};
  PlaceTable(little, 0x1000, 0, 100);
  struct Case {
    const char* what;
    std::uint32_t bigBase;
    bool bigPresent;
  } cases[] = {{"misaligned inside the table", 0x1001, false}, {"a table of its own", 0x9000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlacedGroup big{"SP", StrongValues(0, 100), {}, ByteOrder::Big, 7};
    PlaceTable(big, c.bigBase, 20, 60);
    EXPECT_TRUE(Judge({big})[0].present());  // alone, the reading is a table
    const std::vector<GroupFinding> got = Judge({little, big});
    EXPECT_TRUE(got[0].present());
    EXPECT_TRUE(got[1].tableLikely);
    EXPECT_EQ(got[1].present(), c.bigPresent);
    EXPECT_EQ(got[1].sharedWith, c.bigPresent ? std::vector<std::size_t>{} : std::vector<std::size_t>{0});
  }
}

// SHA-1's five initial words begin with MD5's four, and MD5's four are MD4's. In a small
// file where a group's other values are immediates all over the code, its initial
// words are no table by its own chance, while a group that found only those words is
// one. The occurrence that holds the other's table takes its chance when it holds a
// word more, next to it (SHA-1 over MD5), or as many words when its group is a table
// elsewhere and holds every value the other found (MD5 over MD4); not when the other
// found a value of its own too (BLAKE2b's initial words are SHA-512's, its permutation
// bytes are not), nor when the extra word lies further off than a few words.
TEST(Findings, AnOccurrenceHoldingAnotherGroupsTableTakesItsChance) {
  const std::uint32_t size = 64u << 10;
  struct Case {
    const char* what;
    std::uint32_t fifthAt;  // the holder's fifth initial word, 0 for none
    bool tableElsewhere;    // the holder has a table of its own elsewhere
    bool otherFoundMore;    // the four's group found a value the holder lacks
    bool holderTakesIt;
  } cases[] = {
      {"a fifth word next to the four", 0x2010, false, false, true},
      {"no fifth word", 0, false, false, false},
      {"the fifth word five words past the four", 0x2020, false, false, false},
      {"no fifth word, a table elsewhere", 0, true, false, true},
      {"no fifth word, a table elsewhere, the other found more", 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The four's group: the four words and a value the holder lacks.
    PlacedGroup four{"four", StrongValues(0, 4), {}, ByteOrder::Little, -1, {0, 0, 0, 0, 1}};
    four.values.push_back(Strong(90));
    PlaceTable(four, 0x2000, 0, 4);
    if (c.otherFoundMore) four.hits.push_back({0x9000, 4});
    // The holder: five initial words (block 0), four round constants forty times each at
    // places far apart (block 1), sixteen more values laid whole at 0x8000 (block 2).
    PlacedGroup holder{"holder", StrongValues(0, 5), {}, ByteOrder::Little, -1, {0, 0, 0, 0, 0}};
    for (std::uint32_t k = 0; k < 4; ++k) {
      holder.values.push_back(Strong(50 + k));
      holder.blockOf.push_back(1);
    }
    for (std::uint32_t k = 0; k < 16; ++k) {
      holder.values.push_back(Strong(100 + k));
      holder.blockOf.push_back(2);
    }
    PlaceTable(holder, 0x2000, 0, 4);
    if (c.fifthAt != 0) holder.hits.push_back({c.fifthAt, 4});
    for (std::uint32_t k = 0; k < 4; ++k) {
      for (std::uint32_t i = 0; i < 40; ++i) holder.hits.push_back({0x3000 + 1000 * i + 250 * k, 5 + k});
    }
    if (c.tableElsewhere) PlaceTable(holder, 0x8000, 9, 16);
    // Each alone: the four words are a table, the holder's are not.
    const std::vector<GroupFinding> fourAlone = Judge({four}, size);
    ASSERT_TRUE(fourAlone[0].present());
    const std::vector<GroupFinding> holderAlone = Judge({holder}, size);
    for (const Occurrence& o : holderAlone[0].occurrences) {
      if (o.first == 0x2000) {
        ASSERT_GT(o.chance, finding_thresholds::kPresentChance);
      }
    }
    ASSERT_EQ(holderAlone[0].tableLikely, c.tableElsewhere);

    const std::vector<GroupFinding> got = Judge({four, holder}, size);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].present(), !c.holderTakesIt);
    EXPECT_EQ(got[1].present(), c.holderTakesIt || c.tableElsewhere);
    if (c.holderTakesIt) {
      EXPECT_EQ(got[0].sharedWith, std::vector<std::size_t>{1});
      const auto at = std::find_if(got[1].occurrences.begin(), got[1].occurrences.end(),
                                   [](const Occurrence& o) { return o.first == 0x2000; });
      ASSERT_NE(at, got[1].occurrences.end());
      EXPECT_EQ(at->chance, fourAlone[0].bestChance());
    }
  }
}

TEST(Findings, ChanceIsShownToTwoDigitsDownToTheFloor) {
  struct Case {
    double chance;
    const char* text;
  } cases[] = {{1.0, "1"}, {2.0, "1"}, {0.42, "0.42"}, {0.0123, "0.012"}, {3.14e-5, "3.1e-05"},
               {1e-12, "1.0e-12"}, {9.9e-13, "< 1e-12"}, {0.0, "< 1e-12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    EXPECT_EQ(FormatChance(c.chance), c.text);
  }
}

// The ordered store: each group once per order, the big-endian copy holding the
// swapped values, a value equal to its swapped form only in the little-endian copy.
TEST(OrderedStore, TheBigEndianCopyHoldsTheSwappedValuesAndPalindromesOnce) {
  ConstantStore source;
  source.AppendGroup("G");
  source.AppendGroup("H");
  source.FindOrAppendDescription("d0");
  source.FindOrAppendDescription("d1");
  source.AddValue(0x11223344, 0, 0);
  source.AddValue(0x12343412, 0, 1);  // its own swapped form
  source.AddValue(0x44332211, 1, 1);  // H's value is G's first swapped
  source.SortValues();
  source.RecomputeTotals();

  OrderedStore both;
  ASSERT_TRUE(both.Build(source, ByteOrders::Both));
  const ConstantStore& s = both.store();
  EXPECT_EQ(s.groupCount(), 4);
  EXPECT_EQ(s.groupName(2), "G");
  EXPECT_EQ(both.GroupFor(0, ByteOrder::Big), 2);
  EXPECT_EQ(both.Origin(3).source, 1);
  EXPECT_EQ(both.Origin(3).order, ByteOrder::Big);
  EXPECT_EQ(s.perGroupTotals(), (std::vector<std::uint16_t>{2, 1, 1, 1}));
  std::uint32_t e = 0;
  ASSERT_TRUE(s.FindValue(0x44332211, e));  // H little and G big
  ASSERT_EQ(s.entry(e).refs.size(), 2u);
  EXPECT_EQ(s.DescriptionFor(e, 1), "d1");
  EXPECT_EQ(s.DescriptionFor(e, 2), "d0");
  ASSERT_TRUE(s.FindValue(0x12343412, e));
  EXPECT_EQ(s.entry(e).refs.size(), 1u);

  OrderedStore big;  // read in big-endian alone, the palindrome is read there
  ASSERT_TRUE(big.Build(source, ByteOrders::Big));
  EXPECT_EQ(big.store().groupCount(), 2);
  EXPECT_EQ(big.Origin(0).order, ByteOrder::Big);
  EXPECT_EQ(big.GroupFor(0, ByteOrder::Little), -1);
  EXPECT_EQ(big.store().perGroupTotals(), (std::vector<std::uint16_t>{2, 1}));
  ASSERT_TRUE(big.store().FindValue(0x12343412, e));
  ASSERT_TRUE(big.store().FindValue(0x44332211, e));
  EXPECT_EQ(big.store().entry(e).refs[0].group, 0);
}

}  // namespace
}  // namespace vantorel
