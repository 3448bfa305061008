// vantorel scan --json, read back with a strict JSON reader: one object per file and
// line, members in the fixed order, integers as integers (values above 2^31 and
// addresses above 2^32 included), null where a file is plain or no section holds a hit.
#include <gtest/gtest.h>

#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

using Keys = std::vector<std::string>;

// Callers pass one line, or the whole output when a single file was scanned. A parse failure is
// recorded here and a default JsonValue returned, so the caller runs on.
JsonValue ReadLine(const std::string& line) {
  std::string error;
  std::optional<JsonValue> value = ReadJson(line, error);
  EXPECT_TRUE(value.has_value()) << error << "\n" << line;
  return value.value_or(JsonValue{});
}

// One expected entry of "groups" in a little-endian scan. percent is held as text without the
// sign, so 75.00 is compared with both its zeros, which a number would lose.
struct Group {
  std::string name;
  std::uint64_t found, total;
  std::string percent;
};

// Checks "groups" entry by entry, in order. The ASSERTs leave only this function, so the calling
// test goes on after a failure here.
void ExpectGroups(const JsonValue& report, const std::vector<Group>& expected) {
  const JsonValue* groups = report.Find("groups");
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->kind, JsonValue::Kind::Array);
  ASSERT_EQ(groups->items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const JsonValue& g = groups->items[i];
    SCOPED_TRACE(expected[i].name);
    // The members are compared as an ordered list: a new, missing or moved one fails even if the
    // values are right.
    ASSERT_EQ(g.Keys(), (Keys{"version", "name", "order", "found", "total", "percent", "percentText", "present",
                              "chance", "sharedWith", "occurrences"}));
    EXPECT_EQ(g.Find("version")->integer, 2u);
    EXPECT_EQ(g.Find("name")->text, expected[i].name);
    EXPECT_EQ(g.Find("order")->text, "little");
    EXPECT_EQ(g.Find("found")->kind, JsonValue::Kind::Integer);
    EXPECT_EQ(g.Find("found")->integer, expected[i].found);
    EXPECT_EQ(g.Find("total")->integer, expected[i].total);
    EXPECT_EQ(g.Find("percent")->kind, JsonValue::Kind::Decimal);
    EXPECT_EQ(g.Find("percent")->text, expected[i].percent);
    EXPECT_EQ(g.Find("percentText")->text, expected[i].percent + "%");
    // The fixture's values are repeated bytes, of no weight for the chance model.
    EXPECT_FALSE(g.Find("present")->boolean);
  }
}

// One expected entry of "hits". An empty address or section means that the member must be there
// and be null, which keeps "no address" apart from address 0.
struct Hit {
  std::string group;
  std::uint64_t offset;
  std::optional<std::uint64_t> address;  // nothing: null
  std::optional<std::string> section;
  std::uint64_t value;
  std::string description;
};

// An empty expected list still needs a "hits" array in the report: a missing member fails at the
// first check.
void ExpectHits(const JsonValue& report, const std::vector<Hit>& expected) {
  const JsonValue* hits = report.Find("hits");
  ASSERT_NE(hits, nullptr);
  ASSERT_EQ(hits->kind, JsonValue::Kind::Array);
  ASSERT_EQ(hits->items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const JsonValue& h = hits->items[i];
    const Hit& want = expected[i];
    SCOPED_TRACE("hit " + std::to_string(i));
    ASSERT_EQ(h.Keys(), (Keys{"group", "order", "offset", "address", "section", "value", "description"}));
    EXPECT_EQ(h.Find("group")->text, want.group);
    EXPECT_EQ(h.Find("order")->text, "little");
    EXPECT_EQ(h.Find("offset")->integer, want.offset);
    if (want.address) {
      // The kind is checked as well as the number, as an address such as 0x1400021FC has to be
      // written as an integer, not as a decimal.
      EXPECT_EQ(h.Find("address")->kind, JsonValue::Kind::Integer);
      EXPECT_EQ(h.Find("address")->integer, *want.address);
    } else {
      EXPECT_TRUE(h.Find("address")->isNull());
    }
    if (want.section) {
      EXPECT_EQ(h.Find("section")->kind, JsonValue::Kind::String);
      EXPECT_EQ(h.Find("section")->text, *want.section);
    } else {
      EXPECT_TRUE(h.Find("section")->isNull());
    }
    EXPECT_EQ(h.Find("value")->kind, JsonValue::Kind::Integer);
    EXPECT_EQ(h.Find("value")->integer, want.value);
    EXPECT_EQ(h.Find("description")->text, want.description);
  }
}

TEST_F(ScanTest, JsonOfAPlainFileListsEveryGroupInListOrder) {
  const std::string file = Write("plain.bin", PlainFile());
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--json", file});
  ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
  const std::vector<std::string> lines = Lines(scanned.out);
  ASSERT_EQ(lines.size(), 1u) << scanned.out;
  const JsonValue report = ReadLine(lines[0]);
  // No "hits" member without --hits.
  ASSERT_EQ(report.Keys(), (Keys{"version", "file", "size", "pe", "format", "machine", "bits", "byteOrder", "imageBase", "sections", "groups"}));
  EXPECT_EQ(report.Find("file")->text, "plain.bin");
  EXPECT_EQ(report.Find("size")->integer, 28u);
  EXPECT_EQ(report.Find("pe")->kind, JsonValue::Kind::Bool);
  EXPECT_FALSE(report.Find("pe")->boolean);
  EXPECT_TRUE(report.Find("imageBase")->isNull());
  // The order is by letter, with alpha before Beta. Alpha has four references but finds three: VA
  // is named in two of its blocks and counts once, which gives 75.00.
  ExpectGroups(report, {{"alpha", 3, 4, "75.00"}, {"Beta", 3, 3, "100.00"}, {"Zeta", 0, 1, "0.00"}});
}

// Groups with hits amid runs of groups without, in each byte order read: every group of
// the database in list order, once in the first order read when it has no hits there,
// then in the other order only when that order has hits.
TEST_F(ScanTest, JsonListsGroupsWithAndWithoutHitsInEveryByteOrder) {
  // Added to the three groups SetUp stored, which makes seven in the database.
  AddGroups(kDatabase, {"name = \"Delta\"\nnull = { 12345678 }\n", "name = \"Kappa\"\nnull = { 01020304 05060708 }\n",
                        "name = \"Mu\"\nnull = { 0A0B0C0D }\n", "name = \"Omega\"\nnull = { 0BADF00D CAFED00D }\n"});
  // Mu in both orders, Kappa big-endian only, V2 (alpha's and Beta's, the same either
  // way round) once.
  Bytes bytes(24, 0);
  // PutValue writes little-endian, so 0x0A0B0C0D is found by the little-endian reading, while
  // 0x0D0C0B0A leaves the bytes 0A 0B 0C 0D, which give Mu's value read big-endian. Kappa's two
  // values are written only in this reversed form.
  PutValue(bytes, 0, 0x0A0B0C0D);
  PutValue(bytes, 4, 0x0D0C0B0A);
  PutValue(bytes, 8, 0x04030201);
  PutValue(bytes, 12, 0x08070605);
  PutValue(bytes, 16, kV2);
  const std::string file = Write("mixed.bin", bytes);
  const std::string none = Write("zeros.bin", Bytes(16, 0));
  struct Listed {
    std::string name, order;
    std::uint64_t found, total;
  };
  // What a file with no hits reports: each group once, in the first order read. For `both` that is
  // little, so only the `big` case has to change the order.
  const std::vector<Listed> quiet = {{"alpha", "little", 0, 4}, {"Beta", "little", 0, 3},  {"Delta", "little", 0, 1},
                                     {"Kappa", "little", 0, 2}, {"Mu", "little", 0, 1},    {"Omega", "little", 0, 2},
                                     {"Zeta", "little", 0, 1}};
  // V2 counts as little-endian under `both` but as big-endian when `big` is the only order read.
  // So alpha and Beta have one value found in each case, yet no big-endian entry under `both`.
  const struct {
    const char* orders;
    std::vector<Listed> expected;
  } cases[] = {
      {"both",
       {{"alpha", "little", 1, 4}, {"Beta", "little", 1, 3}, {"Delta", "little", 0, 1}, {"Kappa", "little", 0, 2},
        {"Kappa", "big", 2, 2}, {"Mu", "little", 1, 1}, {"Mu", "big", 1, 1}, {"Omega", "little", 0, 2},
        {"Zeta", "little", 0, 1}}},
      {"big",
       {{"alpha", "big", 1, 4}, {"Beta", "big", 1, 3}, {"Delta", "big", 0, 1}, {"Kappa", "big", 2, 2},
        {"Mu", "big", 1, 1}, {"Omega", "big", 0, 2}, {"Zeta", "big", 0, 1}}},
      {"little",
       {{"alpha", "little", 1, 4}, {"Beta", "little", 1, 3}, {"Delta", "little", 0, 1}, {"Kappa", "little", 0, 2},
        {"Mu", "little", 1, 1}, {"Omega", "little", 0, 2}, {"Zeta", "little", 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orders);
    // Two workers share what is prepared once; the file without hits is all copies.
    const ChildResult scanned =
        Vantorel({"scan", "--db", kDatabase, "--json", "-j", "2", "--byte-order", c.orders, file, none, file});
    ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
    const std::vector<std::string> lines = Lines(scanned.out);
    ASSERT_EQ(lines.size(), 3u) << scanned.out;
    // The same file before and after one without hits has to give the same line, whichever worker
    // took it. The loop below can therefore leave the third line out.
    EXPECT_EQ(lines[0], lines[2]);
    for (std::size_t line = 0; line < 2; ++line) {
      std::vector<Listed> expected = c.expected;
      if (line == 1) {
        expected = quiet;
        if (std::string(c.orders) == "big") {
          for (Listed& l : expected) l.order = "big";
        }
      }
      const JsonValue report = ReadLine(lines[line]);
      const JsonValue* groups = report.Find("groups");
      ASSERT_NE(groups, nullptr) << lines[line];
      ASSERT_EQ(groups->items.size(), expected.size()) << lines[line];
      for (std::size_t i = 0; i < expected.size(); ++i) {
        const JsonValue& g = groups->items[i];
        const Listed& want = expected[i];
        SCOPED_TRACE(want.name + "/" + want.order);
        ASSERT_EQ(g.Keys(), (Keys{"version", "name", "order", "found", "total", "percent", "percentText", "present",
                                  "chance", "sharedWith", "occurrences"}));
        EXPECT_EQ(g.Find("name")->text, want.name);
        EXPECT_EQ(g.Find("order")->text, want.order);
        EXPECT_EQ(g.Find("found")->integer, want.found);
        EXPECT_EQ(g.Find("total")->integer, want.total);
        // With nothing found the remaining members are fixed: 0.00 percent, not present, a chance
        // of 1.00e+00 and nothing in the two arrays.
        if (want.found == 0) {
          EXPECT_EQ(g.Find("percent")->text, "0.00");
          EXPECT_EQ(g.Find("percentText")->text, "0.00%");
          EXPECT_FALSE(g.Find("present")->boolean);
          EXPECT_EQ(g.Find("chance")->text, "1.00e+00");
          EXPECT_TRUE(g.Find("sharedWith")->items.empty());
          EXPECT_TRUE(g.Find("occurrences")->items.empty());
        }
      }
    }
  }
  // The percentage table lists each group in each order read, by name, the big-endian
  // rows under their own names; the same value read either way round counts as little,
  // but each row counts against the whole group (Zeta's one value reads the same either
  // way round: its big-endian row is 0 of 1, not 0 of 0).
  const ChildResult summary =
      Vantorel({"scan", "--db", kDatabase, "--json", "--summary", "--byte-order", "both", file});
  ASSERT_EQ(summary.exitCode, 0) << Describe(summary);
  const JsonValue report = ReadLine(summary.out);
  const JsonValue* rows = report.Find("groups");
  ASSERT_NE(rows, nullptr) << summary.out;
  // Fourteen rows, seven groups times two orders, where the same file without --summary lists
  // nine: here a big-endian row is given even when nothing was found in that order.
  const std::vector<Group> expected = {
      {"alpha", 1, 4, "25.00"}, {"alpha (big-endian)", 0, 4, "0.00"}, {"Beta", 1, 3, "33.33"},
      {"Beta (big-endian)", 0, 3, "0.00"}, {"Delta", 0, 1, "0.00"}, {"Delta (big-endian)", 0, 1, "0.00"},
      {"Kappa", 0, 2, "0.00"}, {"Kappa (big-endian)", 2, 2, "100.00"}, {"Mu", 1, 1, "100.00"},
      {"Mu (big-endian)", 1, 1, "100.00"}, {"Omega", 0, 2, "0.00"}, {"Omega (big-endian)", 0, 2, "0.00"},
      {"Zeta", 0, 1, "0.00"}, {"Zeta (big-endian)", 0, 1, "0.00"}};
  ASSERT_EQ(rows->items.size(), expected.size()) << summary.out;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const JsonValue& row = rows->items[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(row.Find("name")->text, expected[i].name);
    EXPECT_EQ(row.Find("found")->integer, expected[i].found);
    EXPECT_EQ(row.Find("total")->integer, expected[i].total);
    EXPECT_EQ(row.Find("percent")->text, expected[i].percent);
  }
}

TEST_F(ScanTest, JsonHitsOfAPlainFileHaveNullAddressAndSection) {
  const std::string file = Write("plain.bin", PlainFile());
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--json", "--hits", file});
  ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
  const JsonValue report = ReadLine(scanned.out);
  ASSERT_EQ(report.Keys(), (Keys{"version", "file", "size", "pe", "format", "machine", "bits", "byteOrder", "imageBase", "sections", "groups", "hits"}));
  // Hits go by group in list order, then by offset. The six values in the file make eight hits,
  // since V2 at 5 and at 20 belongs to both alpha and Beta. VA stands in two blocks of alpha but
  // is one hit, described by the first of them, calc.
  ExpectHits(report, {
                         {"alpha", 5, {}, {}, kV2, "calculation"},
                         {"alpha", 12, {}, {}, kVA, "calculation"},
                         {"alpha", 16, {}, {}, kV4, "второй"},
                         {"alpha", 20, {}, {}, kV2, "calculation"},
                         {"Beta", 0, {}, {}, kV1, "initialization"},
                         {"Beta", 5, {}, {}, kV2, "initialization"},
                         {"Beta", 20, {}, {}, kV2, "initialization"},
                         {"Beta", 24, {}, {}, kV3, "initialization"},
                     });
}

TEST_F(ScanTest, JsonOfPeImages) {
  // Both rounds expect the same offsets and sections; only the image base differs, and in PE32+ it
  // lies above 2^32.
  for (const bool plus : {false, true}) {
    SCOPED_TRACE(plus ? "PE32+" : "PE32");
    const std::uint64_t base = plus ? kPe32PlusBase : kPe32Base;
    const std::string file = Write("image.exe", PeFile(plus));
    const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--json", "--hits", file});
    ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
    const JsonValue report = ReadLine(scanned.out);
    EXPECT_TRUE(report.Find("pe")->boolean);
    ASSERT_EQ(report.Find("imageBase")->kind, JsonValue::Kind::Integer);
    EXPECT_EQ(report.Find("imageBase")->integer, base);
    ExpectGroups(report, {{"alpha", 1, 4, "25.00"}, {"Beta", 2, 3, "66.66"}, {"Zeta", 0, 1, "0.00"}});
    // An address is the base, the section's RVA and the distance into the section: 0x5FC - 0x400 =
    // 0x1FC, and 0x2000 + 0x1FC = 0x21FC. Offset 0x40 lies outside both sections, so it has
    // neither address nor name. The name .rdata$z fills all eight bytes of a PE section name,
    // which leaves no room for a closing zero.
    ExpectHits(report, {
                           {"alpha", 0x40, {}, {}, kVA, "calculation"},
                           {"Beta", 0x210, base + 0x1010, ".text", kV1, "initialization"},
                           {"Beta", 0x5FC, base + 0x21FC, ".rdata$z", kV3, "initialization"},
                       });
  }
}

TEST_F(ScanTest, JsonGroupOptionListsThatGroupsHitsOnly) {
  const std::string file = Write("plain.bin", PlainFile());
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--json", "--group", "Zeta", file});
  ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
  const JsonValue report = ReadLine(scanned.out);
  // --group brings in "hits" without --hits, and for a group with no hits the array is empty
  // instead of left out.
  ExpectHits(report, {});
}

TEST_F(ScanTest, TheGroupOfTheEmptyNameCanBeChosen) {
  AddGroups(kDatabase, {"name = \"\"\nnull = { 33333333 }\n"});
  const std::string file = Write("plain.bin", PlainFile());
  // An empty argument to --group has to count as a name given, not as the option left out;
  // otherwise the report would have no "hits" and ExpectHits would fail. V3 at 24 is Beta's too,
  // yet only the chosen group is listed.
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--json", "--group", "", file});
  ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
  ExpectHits(ReadLine(scanned.out), {{"", 24, {}, {}, kV3, ""}});
}

TEST_F(ScanTest, JsonEscapesTheFileName) {
  // Backslashes are the Windows separators; a quote cannot stand in a Windows file name.
#ifdef _WIN32
  const std::string name = "sub dir\\plain.bin";
#else
  // Quotes, backslashes and control characters amid plain runs, and one at the end.
  const std::string name = "sub dir/quote\"back\\slash\x01tab\t.bin\x1f";
#endif
  // The folder is made first, as the name of the file to write leads into it.
  std::filesystem::create_directories(dir_.root() / "sub dir");
  Write(name, PlainFile());
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--json", name});
  ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
  // The comparison is made after decoding, so any valid JSON escape passes and only a lost or
  // changed character fails. JSON allows no raw control characters in a string, so \x01, the tab
  // and \x1f have to come escaped.
  EXPECT_EQ(ReadLine(scanned.out).Find("file")->text, name);
}

TEST_F(ScanTest, JsonNamesCyrillicGroupsInUtf8) {
  AddGroups(kDatabase, {"name = \"Ёлка\"\n\"иглы\" = { 11111111 }\n"});
  const std::string file = Write("plain.bin", PlainFile());
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--json", "--group", "Ёлка", file});
  ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
  const JsonValue report = ReadLine(scanned.out);
  // The group name goes in as an argument and has to come back unchanged in UTF-8, as does the
  // block name that serves as the description. V1 at 0 is also in Beta, which --group leaves out.
  ExpectHits(report, {{"Ёлка", 0, {}, {}, kV1, "иглы"}});
}

}  // namespace
}  // namespace vantorel::testing
