/*
 * Checks the text form of a stored group: the exact bytes RenderGroupText writes for it, and that
 * this text can be read back. The tests fill a ConstantStore through AddGroup, render one group by
 * its index and compare the result with a literal string, a computed length or a parse of the
 * text. The last test closes the circle: it commits the rendered text under another name and
 * compares both groups through Contents. Only that last test writes files.
 */
#include "definitions/group_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "definitions/definition_parser.h"
#include "definitions/group_entry.h"
#include "tests/test_support.h"

namespace vantorel {
namespace {

struct Block {
  std::string description;
  std::vector<std::uint32_t> values;
};

// Adds a group through the store's own operations, in the order a commit uses them,
// then sorts. Returns the group's index.
std::uint16_t AddGroup(ConstantStore& store, const std::string& name, const std::vector<Block>& blocks) {
  const int g = store.AppendGroup(name);
  // Only EXPECT_ checks can stand here, since a fatal ASSERT_ returns without a value and this
  // function must return one. After a failure the helper goes on, and an index of -1 would be cast
  // to 65535 below.
  EXPECT_GE(g, 0);
  for (const Block& block : blocks) {
    // A description the store already holds gives its old index, so two blocks both called "x"
    // share one index and come out as a single block.
    const int d = store.FindOrAppendDescription(block.description);
    EXPECT_GE(d, 0);
    for (std::uint32_t v : block.values) {
      EXPECT_TRUE(store.AddValue(v, static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(d)));
    }
  }
  store.SortValues();
  return static_cast<std::uint16_t>(g);
}

// Five values show both line forms: a full line of four, then a short line with the one left over.
// Each value takes 11 characters, as the blank after it is written even at the end of a line.
TEST(GroupListingTest, ExampleGroupIsSevenLinesByteForByte) {
  ConstantStore store;
  const std::uint16_t g = AddGroup(store, "G", {{"d", {1, 2, 3, 4, 5}}});
  EXPECT_EQ(RenderGroupText(store, g),
            "name=\"G\"\r\n"
            "\r\n"
            "\"d\"={\r\n"
            "0x00000005 0x00000004 0x00000003 0x00000002 \r\n"
            "0x00000001 \r\n"
            "}\r\n"
            "\r\n");
}

TEST(GroupListingTest, LayoutOfValues) {
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    std::string body;  // the text after the header line and its empty line
  };
  // Values go in ascending in most rows and must come out descending. A signed comparison would
  // put 0x7FFFFFFF first and 0x80000000 last, which the unsigned row catches. In the last row 5 is
  // entered twice under "x" and once under "y"; the first reference wins, so "x" shows it once and
  // "y" keeps only 6.
  const Case cases[] = {
      {"no values", {}, ""},
      {"one value", {{"d", {7}}}, "\"d\"={\r\n0x00000007 \r\n}\r\n\r\n"},
      {"four values: one full line, no short line", {{"d", {1, 2, 3, 4}}},
       "\"d\"={\r\n0x00000004 0x00000003 0x00000002 0x00000001 \r\n}\r\n\r\n"},
      {"eight values: two full lines", {{"d", {1, 2, 3, 4, 5, 6, 7, 8}}},
       "\"d\"={\r\n0x00000008 0x00000007 0x00000006 0x00000005 \r\n"
       "0x00000004 0x00000003 0x00000002 0x00000001 \r\n}\r\n\r\n"},
      {"upper-case digits, unsigned order", {{"d", {0xA, 0, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000}}},
       "\"d\"={\r\n0xFFFFFFFF 0x80000000 0x7FFFFFFF 0x0000000A \r\n0x00000000 \r\n}\r\n\r\n"},
      {"empty description", {{"", {1}}}, "\"\"={\r\n0x00000001 \r\n}\r\n\r\n"},
      {"quote and Cyrillic written as they are", {{"a\"b \xEE\xEF\r\n", {1}}},
       "\"a\"b \xEE\xEF\r\n\"={\r\n0x00000001 \r\n}\r\n\r\n"},
      {"two blocks under one description come out as one", {{"x", {1, 2}}, {"x", {3}}},
       "\"x\"={\r\n0x00000003 0x00000002 0x00000001 \r\n}\r\n\r\n"},
      {"a value twice in the group is written once", {{"x", {5, 5}}, {"y", {5, 6}}},
       "\"x\"={\r\n0x00000005 \r\n}\r\n\r\n\"y\"={\r\n0x00000006 \r\n}\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConstantStore store;
    const std::uint16_t g = AddGroup(store, "N", c.blocks);
    EXPECT_EQ(RenderGroupText(store, g), "name=\"N\"\r\n\r\n" + c.body);
  }
}

TEST(GroupListingTest, DescriptionsInStoreOrderAndOnlyThisGroupsValues) {
  ConstantStore store;
  // Values 1 and 2 end up in both groups under different descriptions: 2 is under "z" here and
  // under "initialization" in the second group. Rendering must therefore pick the reference by
  // group, not just take the first one of the entry.
  AddGroup(store, "Other", {{"initialization", {1, 9}}, {"z", {2}}});
  // Entered as "x" first, but "initialization" entered the store before "x".
  const std::uint16_t g = AddGroup(store, "Q\"uote", {{"x", {1, 3}}, {"initialization", {2}}});
  EXPECT_EQ(RenderGroupText(store, g),
            "name=\"Q\"uote\"\r\n\r\n"
            "\"initialization\"={\r\n0x00000002 \r\n}\r\n\r\n"
            "\"x\"={\r\n0x00000003 0x00000001 \r\n}\r\n\r\n");
  EXPECT_EQ(RenderGroupText(store, 0),
            "name=\"Other\"\r\n\r\n"
            "\"initialization\"={\r\n0x00000009 0x00000001 \r\n}\r\n\r\n"
            "\"z\"={\r\n0x00000002 \r\n}\r\n\r\n");
}

// An index equal to the group count is already out of range: 0 in an empty store, 1 in a store
// with one group.
TEST(GroupListingTest, GroupWithoutIndexGivesEmptyText) {
  ConstantStore store;
  EXPECT_EQ(RenderGroupText(store, 0), "");
  AddGroup(store, "G", {{"d", {1}}});
  EXPECT_EQ(RenderGroupText(store, 1), "");
}

TEST(GroupListingTest, TwentyThousandValuesRenderWhole) {
  ConstantStore store;
  std::vector<std::uint32_t> values;
  // The odd multiplier keeps all products distinct modulo 2^32. A repeated value would be written
  // once and upset the length computed below.
  for (std::uint32_t i = 0; i < 20000; ++i) values.push_back(i * 0x9E3779B1u);
  const std::string description(300, 'D');
  const std::uint16_t g = AddGroup(store, "Big", {{description, values}});

  const std::string text = RenderGroupText(store, g);
  // Header 14, the description's lines 1 + 300 + 5 and 5, 11 per value, 2 per full line.
  EXPECT_EQ(text.size(), 14u + 311u + 20000u * 11u + 5000u * 2u);
  // The sum is 230,325 characters, so a text cut at 64 KB would fail here.
  EXPECT_GT(text.size(), 65536u);
  ASSERT_TRUE(text.ends_with("\r\n}\r\n\r\n"));

  const ParsedDefinition parsed = ParseDefinition(text);
  ASSERT_EQ(parsed.code, kStatusOk);
  EXPECT_EQ(parsed.name, "Big");
  ASSERT_EQ(parsed.blocks.size(), 1u);
  EXPECT_EQ(parsed.blocks[0].description, description);
  // The parser keeps the order of the text, and the text lists the highest value first.
  std::sort(values.begin(), values.end(), std::greater<>());
  EXPECT_EQ(parsed.blocks[0].numbers, values);
}

// For each entry carrying the group: (value, description of its first reference).
std::set<std::pair<std::uint32_t, std::string>> Contents(const ConstantStore& store, std::uint16_t g) {
  std::set<std::pair<std::uint32_t, std::string>> contents;
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    // A negative index means the entry has no reference to this group. Only the first reference
    // counts because rendering drops the later ones: comparing whole reference lists would fail
    // for a group that holds a value twice.
    const int d = store.DescriptionIndexFor(e, g);
    if (d >= 0) contents.emplace(store.entry(e).value, store.description(static_cast<std::size_t>(d)));
  }
  return contents;
}

TEST(GroupListingTest, RenderedTextCommitsBackToTheSameGroup) {
  // Descriptions without quotes, with what a string may hold: Cyrillic, line breaks,
  // comment marks, semicolons, blanks, the keywords' texts and the empty text.
  const std::vector<std::string> descriptions = {
      "initialization", "calculation", "", "S-box", "\xF2\xE0\xE1\xEB\xE8\xF6\xE0 \xA0",
      "two\r\nlines // not a comment;", "  ;;  ", "{1,2}=x"};
  // The fixed seed gives the same groups on every run, so a failing round can be repeated.
  std::mt19937 random(20240601);
  testing::TempDir dir;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // A database of its own per round: a commit reads again a file another store saved.
    const std::string path = dir.Path("roundtrip" + std::to_string(round) + ".mvt");
    ConstantStore store;
    const int groups = 1 + static_cast<int>(random() % 4);
    for (int n = 0; n < groups; ++n) {
      std::vector<Block> blocks(1 + random() % 4);
      for (Block& block : blocks) {
        block.description = descriptions[random() % descriptions.size()];
        const int count = 1 + static_cast<int>(random() % 12);
        // A small range makes values shared between groups and repeated in one.
        for (int i = 0; i < count; ++i) {
          block.values.push_back(random() % 3 == 0 ? random() % 40 : static_cast<std::uint32_t>(random()));
        }
      }
      AddGroup(store, "group \xE3" + std::to_string(n), blocks);
    }
    // The bound is the number of groups made above, so the copies appended in this loop are not
    // copied in turn.
    for (int n = 0; n < groups; ++n) {
      const std::uint16_t g = static_cast<std::uint16_t>(n);
      const std::string text = RenderGroupText(store, g);
      const std::string header = "name=\"" + store.groupName(g) + "\"";
      ASSERT_TRUE(text.starts_with(header));
      const std::string copyName = "copy " + std::to_string(n);
      const std::size_t descriptionsBefore = store.descCount();

      // The original name is taken and would be refused, so only the header is exchanged;
      // everything after the closing quote is committed as rendered.
      const CommitOutcome outcome =
          CommitDefinition(store, "name=\"" + copyName + "\"" + text.substr(header.size()), path.c_str());
      ASSERT_EQ(outcome.parseCode, kStatusOk) << text;
      ASSERT_EQ(outcome.result, CommitResult::Saved);
      const std::uint16_t copy = static_cast<std::uint16_t>(outcome.groupIndex);
      EXPECT_EQ(store.descCount(), descriptionsBefore) << "every description is reused";
      EXPECT_EQ(Contents(store, copy), Contents(store, g));
      // The 7 is name=" with its six characters plus the closing quote. Both sides then start at
      // the line break after the header, leaving out the names, which differ.
      EXPECT_EQ(RenderGroupText(store, copy).substr(copyName.size() + 7),
                RenderGroupText(store, g).substr(header.size()));
    }
  }
}

}  // namespace
}  // namespace vantorel
