/*
 * Checks how a store of constants and the hits of a scan become the rows of the summary and detail
 * lists. The tests fill a ConstantStore, put hits into ScanHits by hand instead of scanning, and
 * compare the rows as built, as sorted for the list, or as held by a DetailView. Hits are recorded
 * by entry index, so the store has to be sorted before the first one goes in. When entries are
 * added later, FollowStore must run before rows are read again.
 */
#include "scan/result_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "tests/pe_builder.h"
#include "ui/result_columns.h"

namespace vantorel {
namespace {

// One reference of a group to a value. The pointers are borrowed, so a c_str() will do as long as
// its string outlives the call to Fill.
struct Definition {
  const char* group;
  std::uint32_t value;
  const char* description;
};

// A sorted store with totals, built from (group, value, description) lines in order.
void Fill(ConstantStore& store, const std::vector<Definition>& lines) {
  for (const Definition& line : lines) {
    // A negative result means the name is new. Groups are numbered by first appearance, which lets
    // tests write 0 for the group of the first line and 1 for the next new one.
    int g = store.FindGroup(line.group);
    if (g < 0) g = store.AppendGroup(line.group);
    const int d = store.FindOrAppendDescription(line.description);
    // ASSERT_* needs a function returning void. A failure leaves only this helper, and the test
    // that called it goes on.
    ASSERT_TRUE(store.AddValue(line.value, static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(d)));
  }
  // Sorting moves entries to other indexes, so it has to be done before Hit looks any of them up.
  store.SortValues();
  store.RecomputeTotals();
}

// Records hits the way a scan does: offsets in ascending order, each pushed at the front.
// A test's first hit starts the lists for the store, as a scan's ClearAllHits does.
void Hit(const ConstantStore& store, ScanHits& hits, std::uint32_t value, std::vector<std::uint32_t> offsets) {
  // The condition is the hit count, so a second call for another value adds to the lists instead
  // of wiping the first value's hits.
  if (hits.hitTotal() == 0) {
    ASSERT_TRUE(hits.ClearAllHits(store));
  }
  std::uint32_t e = 0;
  ASSERT_EQ(store.FindValue(value, e), 1);
  for (std::uint32_t offset : offsets) ASSERT_TRUE(hits.AddHit(e, offset));
}

// Keeps the order of the rows, so comparing the result checks their order as well as their
// content.
std::vector<std::uint32_t> Offsets(const std::vector<DetailRow>& rows) {
  std::vector<std::uint32_t> offsets;
  for (const DetailRow& row : rows) offsets.push_back(row.offset);
  return offsets;
}

// EXPECT is used because ASSERT cannot return from a function with a result. For an unknown name
// the test is marked failed and -1 comes back as 65535.
std::uint16_t GroupOf(const ConstantStore& store, const char* name) {
  const int g = store.FindGroup(name);
  EXPECT_GE(g, 0) << name;
  return static_cast<std::uint16_t>(g);
}

// Column headers are held in code page 1251 while the literals here are UTF-8, so they are
// converted before comparing.
std::string Utf8(const std::string& cp1251) { return Cp1251ToUtf8(cp1251); }

TEST(ResultViewsTest, PercentagesAreTruncatedFromDoubleArithmetic) {
  struct Case {
    std::uint32_t found, total;
    const char* text;
  };
  // Digits past the second decimal are cut, not rounded: 2 of 3 gives 66.66. 3 of 125 is 2.4 on
  // paper, but the double lands just below it and the cut leaves 2.39. A total of 0 gives 0.00%
  // even with 4 found, and 0xFFFFFFFF of 1 shows that the product must not wrap at 32 bits.
  const Case cases[] = {
      {1, 3, "33.33%"},   {2, 3, "66.66%"},     {1, 2, "50.00%"},       {3, 3, "100.00%"},
      {1, 95, "1.05%"},   {3, 125, "2.39%"},    {1, 7, "14.28%"},       {0, 7, "0.00%"},
      {0, 0, "0.00%"},    {4, 0, "0.00%"},      {1, 65535, "0.00%"},    {65534, 65535, "99.99%"},
      {1, 250, "0.40%"},  {7, 20, "35.00%"},    {1, 100000, "0.00%"},   {29, 10000, "0.28%"},
      {57, 10000, "0.56%"}, {1, 1, "100.00%"},   {0xFFFFFFFFu, 1, "429496729500.00%"},
      // Digits that doubles kept in the x87's wider registers get wrong, either way.
      {6, 125, "4.79%"},  {9, 125, "7.20%"},    {13, 125, "10.40%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.found) + " of " + std::to_string(c.total));
    EXPECT_EQ(FormatPercent(c.found, c.total), c.text);
  }
  EXPECT_EQ(FormatPercentNumber(1, 3), "33.33");
}

TEST(ResultViewsTest, ColumnsCarryTheirHeadersAndWidths) {
  struct Expected {
    const char* header;
    int width;
  };
  auto check = [](const std::vector<ColumnSpec>& columns, const std::vector<Expected>& expected) {
    // Leaves the lambda on a mismatch, so the loop cannot index past the shorter list.
    ASSERT_EQ(columns.size(), expected.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Utf8(columns[i].header), expected[i].header);
      EXPECT_EQ(columns[i].width, expected[i].width);
    }
  };
  check(SummaryColumns(), {{"Название группы", 370}, {"%", 60}});
  check(DetailColumns(false), {{"Offset", 75}, {"Значение", 80}, {"Описание", 120}});
  // The two extra columns sit between offset and value, the same order in which
  // DetailRow::Cells(true) gives its texts.
  check(DetailColumns(true), {{"Offset", 75}, {"RVA", 85}, {"Секция", 80}, {"Значение", 80},
                              {"Описание", 120}});
}

TEST(ResultViewsTest, SummaryCountsDistinctValuesFoundAgainstReferences) {
  ConstantStore store;
  ScanHits hits;
  Fill(store, {{"SHA1", 0x67452301, "h0"},
               {"SHA1", 0xEFCDAB89, "h1"},
               {"SHA1", 0x98BADCFE, "h2"},
               {"md5", 0xD76AA478, "T1"},
               {"md5", 0xD76AA478, "T1 again"},  // one value, two references
               {"md5", 0x67452301, "A"},         // shared with SHA1
               {"none found", 0x11111111, "x"}});
  // Added after Fill has computed the totals, hence the second RecomputeTotals. A group without
  // values still gets a row, 0 of 0.
  store.AppendGroup("no values");
  store.RecomputeTotals();
  Hit(store, hits, 0xD76AA478, {0x10, 0x40});  // two hits of one value count once
  Hit(store, hits, 0x67452301, {0x20});

  struct Expected {
    const char* name;
    std::uint32_t found, total;
    const char* percent;
  };
  // Found counts distinct values and total counts references. The md5 group has three references
  // to two values, both hit, so it shows 2 of 3 and stays below 100% although nothing is left to
  // find.
  const Expected expected[] = {{"SHA1", 1, 3, "33.33%"},
                               {"md5", 2, 3, "66.66%"},
                               {"none found", 0, 1, "0.00%"},
                               {"no values", 0, 0, "0.00%"}};
  const std::vector<SummaryRow> rows = SummaryRows(store, hits);
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    // Rows come in group order; sorting by name is a separate step, SortRowsLikeList.
    EXPECT_EQ(rows[i].group, i);
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_EQ(rows[i].found, expected[i].found);
    EXPECT_EQ(rows[i].total, expected[i].total);
    EXPECT_EQ(rows[i].percent, expected[i].percent);
  }
}

TEST(ResultViewsTest, SummaryOfAStoreWithoutTotalsCountsReferences) {
  ConstantStore store;
  ScanHits hits;
  // Filled by hand because Fill would compute the totals. Without them the total of 2 has to come
  // from the references to 5 and 6.
  const int g = store.AppendGroup("G");
  const int d = store.FindOrAppendDescription("d");
  store.AddValue(5, static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(d));
  store.AddValue(6, static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(d));
  store.SortValues();
  Hit(store, hits, 6, {0});
  const std::vector<SummaryRow> rows = SummaryRows(store, hits);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].total, 2u);
  EXPECT_EQ(rows[0].percent, "50.00%");
}

TEST(ResultViewsTest, EmptyStoreHasNoSummaryRows) {
  ConstantStore store;
  ScanHits hits;
  EXPECT_TRUE(SummaryRows(store, hits).empty());
  // Group 0 does not exist yet and the hit lists were never started; both must give an empty
  // result.
  EXPECT_TRUE(DetailRows(store, hits, 0, SectionMap{}).empty());
}

TEST(ResultViewsTest, SummarySortsByNameIgnoringCaseFirst) {
  ConstantStore store;
  ScanHits hits;
  // "Адлер" in code page 1251.
  const std::string cyrillic = "\xC0\xE4\xEB\xE5\xF0";
  Fill(store, {{"SHA1", 1, "d"}, {"sha256", 2, "d"}, {cyrillic.c_str(), 3, "d"}, {"md5", 4, "d"},
               {"CRC32", 5, "d"}, {"Md5", 6, "d"}});
  std::vector<SummaryRow> rows = SummaryRows(store, hits);
  SortRowsLikeList(rows);
  std::vector<std::string> latin;
  for (const SummaryRow& row : rows)
    if (row.name != cyrillic) latin.push_back(row.name);
  // Plain byte order would give CRC32, Md5, SHA1, md5, sha256, with the capitals first.
  EXPECT_EQ(latin, (std::vector<std::string>{"CRC32", "md5", "Md5", "SHA1", "sha256"}));
#ifndef _WIN32
  // Where the Cyrillic name goes is the locale's affair on Windows; our own order puts
  // it after the Latin ones.
  EXPECT_EQ(rows.back().name, cyrillic);
#endif
}

TEST(ResultViewsTest, DetailOfAPlainFileListsEveryHitByOffset) {
  ConstantStore store;
  ScanHits hits;
  Fill(store, {{"md5", 0xD76AA478, "T1"},
               {"md5", 0xD76AA478, "T1 again"},
               {"md5", 0x242070DB, "T3"},
               {"other", 0x242070DB, "elsewhere"},
               {"other", 0x55555555, "not md5"}});
  Hit(store, hits, 0xD76AA478, {0x09, 0x30});
  Hit(store, hits, 0x242070DB, {0x0A, 0x100});
  Hit(store, hits, 0x55555555, {0x01});
  const SectionMap plain;

  std::vector<DetailRow> rows = DetailRows(store, hits, GroupOf(store, "md5"), plain);
  // As the list receives them: ascending value, each value's hits highest first.
  EXPECT_EQ(Offsets(rows), (std::vector<std::uint32_t>{0x100, 0x0A, 0x30, 0x09}));

  // Offsets are sorted as texts. The fixed width of eight digits makes that the numeric order, so
  // 0000000A comes before 00000030.
  SortRowsLikeList(rows);
  struct Expected {
    std::vector<std::string> cells;
    std::uint32_t value;
  };
  // One row per hit, not per reference: D76AA478 shows its first description, T1, and "T1 again"
  // adds no rows. 242070DB is shared, but the md5 view takes T3 and not the other group's text.
  // The hit at 0x01 belongs to a value md5 does not have, so it is left out.
  const Expected expected[] = {
      {{"00000009", "D76AA478", "T1"}, 0xD76AA478},
      {{"0000000A", "242070DB", "T3"}, 0x242070DB},
      {{"00000030", "D76AA478", "T1"}, 0xD76AA478},
      {{"00000100", "242070DB", "T3"}, 0x242070DB},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Cells(false), expected[i].cells);
    EXPECT_EQ(rows[i].value, expected[i].value);
    // In a plain file, address 0 and section -1 stand for "none".
    EXPECT_EQ(rows[i].address, 0u);
    EXPECT_EQ(rows[i].section, -1);
  }
}

TEST(ResultViewsTest, DetailOfAPeImageAddsAddressAndSection) {
  testing::PeImage image;
  // The fields are name, virtual address, raw size and raw offset, so the raw data covers 0x200 to
  // 0x3FF and 0x400 to 0x4FF. The second name fills all eight bytes and has no terminating zero in
  // the header.
  image.sections = {{".text", 0x1000, 0x200, 0x200}, {"ABCDEFGH", 0x5000, 0x100, 0x400}};
  // Leaves 0x100 bytes after the last section, for the hit at 0x500.
  image.fileSize = 0x600;
  SectionMap map;
  const std::vector<std::uint8_t> bytes = testing::BuildPeImage(image);
  map.BuildSectionMap(bytes);

  ConstantStore store;
  ScanHits hits;
  Fill(store, {{"G", 0xCAFEBABE, "magic"}});
  // The bytes are not scanned, so these offsets can be placed at the edges. 0x210 is 0x10 into
  // .text: 0x400000 + 0x1000 + 0x10 = 0x401010. At 0x4FC the value ends exactly with its section,
  // and 0x500 is the first offset beyond it.
  Hit(store, hits, 0xCAFEBABE, {0x40, 0x210, 0x4FC, 0x500});
  std::vector<DetailRow> rows = DetailRows(store, hits, 0, map);
  SortRowsLikeList(rows);
  const std::vector<std::vector<std::string>> expected = {
      {"00000040", "", "", "CAFEBABE", "magic"},  // in the headers
      {"00000210", ".00401010", ".text", "CAFEBABE", "magic"},
      {"000004FC", ".004050FC", "ABCDEFGH", "CAFEBABE", "magic"},
      {"00000500", "", "", "CAFEBABE", "magic"},  // after the last section
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Cells(true), expected[i]);
  }
  EXPECT_EQ(rows[1].address, 0x00401010u);
  EXPECT_EQ(rows[1].section, 0);
  EXPECT_EQ(rows[0].section, -1);
}

TEST(ResultViewsTest, DetailOfAGroupWithoutHitsOrThatDoesNotExistIsEmpty) {
  ConstantStore store;
  ScanHits hits;
  Fill(store, {{"hit", 1, "d"}, {"quiet", 2, "d"}});
  Hit(store, hits, 1, {0});
  EXPECT_EQ(DetailRows(store, hits, 0, SectionMap{}).size(), 1u);
  EXPECT_TRUE(DetailRows(store, hits, 1, SectionMap{}).empty());
  // Only groups 0 and 1 exist, so 2 is the first number out of range.
  EXPECT_TRUE(DetailRows(store, hits, 2, SectionMap{}).empty());
}

// A commit between scans sorts new values in among those with hits; the hits must stay
// with their values, and the new group sees those of the values it shares.
TEST(ResultViewsTest, HitsFollowTheirValuesWhenACommitAddsEntries) {
  ConstantStore store;
  ScanHits hits;
  Fill(store, {{"A", 10, "a"}, {"A", 30, "a"}});
  Hit(store, hits, 30, {5, 9});
  const int b = store.AppendGroup("B");
  // 30 is already there and just gains a reference. Sorting then gives 5, 10, 20, 30, 40, which
  // moves 30 from index 1 to index 3.
  for (std::uint32_t value : {20u, 30u, 5u, 40u}) ASSERT_TRUE(store.AddValue(value, static_cast<std::uint16_t>(b), 0));
  store.SortValues();
  store.RecomputeTotals();
  // Has to come after the sort and before rows are read; hits left at index 1 would now show up
  // under 10.
  ASSERT_TRUE(hits.FollowStore(store));

  const std::vector<SummaryRow> rows = SummaryRows(store, hits);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].percent, "50.00%");  // A: 30 of 10, 30
  EXPECT_EQ(rows[1].percent, "25.00%");  // B: 30 of 20, 30, 5, 40
  for (std::uint16_t g : {0, 1}) {
    SCOPED_TRACE(g);
    const std::vector<DetailRow> detail = DetailRows(store, hits, g, SectionMap{});
    EXPECT_EQ(Offsets(detail), (std::vector<std::uint32_t>{9, 5}));
    for (const DetailRow& row : detail) EXPECT_EQ(row.value, 30u);
  }
  // Both groups list the two hits, yet each hit is counted once.
  EXPECT_EQ(hits.hitTotal(), 2u);
}

// The dialog's detail view sorts numbers, not texts: it must give the rows, in the
// order, that sorting the texts gives, also for offsets whose digits and letters mix,
// for a group of several values and of one (which is only turned round), and keep them
// when the scan's hits and the map are gone.
TEST(ResultViewsTest, DetailViewEqualsTheSortedRowsAndOutlivesTheHits) {
  testing::PeImage image;
  image.sections = {{".text", 0x1000, 0x200, 0x200}, {".data", 0x3000, 0x400, 0x400}};
  image.fileSize = 0x800;
  SectionMap map;
  map.BuildSectionMap(testing::BuildPeImage(image));
  ConstantStore store;
  ScanHits hits;
  Fill(store, {{"G", 0x11111111, "one"}, {"G", 0x22222222, "two"}, {"H", 0x22222222, "other"},
               {"G", 0x33333333, "three"}});
  // Offsets ascending per value, as a scan records them; digits against letters in
  // every position (0x9F / 0xA0, 0x0FFF / 0x1000, ...).
  std::uint32_t next = 0;
  for (std::uint32_t value : {0x11111111u, 0x22222222u, 0x33333333u}) {
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < 200; ++i) {
      // The step grows by 0x1D each time: 0xA0, 0x15D and so on. next is not reset between values,
      // so their offsets never meet and each value keeps all 200.
      next = (value >> 28) + (next + 0x9F + i * 0x1D) % 0x9FFFFFF0u;
      offsets.push_back(next);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    Hit(store, hits, value, offsets);
  }
  struct Case {
    std::uint16_t group;
    const SectionMap* map;
    std::size_t rows;
  };
  const SectionMap plain;
  // Group 0 has three values with 200 hits each, group 1 shares one of them. Each group is viewed
  // with and without section columns.
  const Case cases[] = {{0, &map, 600}, {0, &plain, 600}, {1, &map, 200}, {1, &plain, 200}};
  std::vector<std::vector<DetailRow>> expected;
  std::vector<DetailView> views;
  for (const Case& c : cases) {
    expected.push_back(DetailRows(store, hits, c.group, *c.map));
    SortRowsLikeList(expected.back());
    views.emplace_back(store, hits, c.group, *c.map);
  }
  EXPECT_EQ(DetailView(store, hits, 7, map).size(), 0u);
  // The expected rows and the views were built above; from here on a view can rely only on what it
  // keeps itself.
  hits.ClearAllHits(store);
  map.Clear();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    const DetailView& view = views[k];
    ASSERT_EQ(view.size(), cases[k].rows);
    ASSERT_EQ(view.size(), expected[k].size());
    // Compares addresses, not contents, so it still tells the two maps apart after Clear.
    EXPECT_EQ(view.pe(), cases[k].map == &map);
    for (std::size_t i = 0; i < view.size(); ++i) {
      ASSERT_EQ(view.Row(i).Cells(view.pe()), expected[k][i].Cells(view.pe())) << i;
      EXPECT_EQ(view.OffsetText(i), expected[k][i].offsetText);
    }
  }
}

TEST(ResultViewsTest, HexTextsHaveEightUpperCaseDigits) {
  EXPECT_EQ(FormatHex8(0), "00000000");
  EXPECT_EQ(FormatHex8(0xABCDEF), "00ABCDEF");
  EXPECT_EQ(FormatHex8(0xFFFFFFFF), "FFFFFFFF");
}

}  // namespace
}  // namespace vantorel
