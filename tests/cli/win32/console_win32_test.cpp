// What only the Windows console program does: it expands '*' and '?' in FILE operands
// itself, in name order, as Windows tools do (a pattern that matches nothing is reported
// as the name it is), and it takes a Cyrillic group name from its command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

std::vector<std::string> FileNames(const std::string& out) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(out)) {
    std::string error;
    const std::optional<JsonValue> report = ReadJson(line, error);
    EXPECT_TRUE(report.has_value()) << error << "\n" << line;
    if (report && report->Find("file") != nullptr) names.push_back(report->Find("file")->text);
  }
  return names;
}

class ConsoleTest : public ScanTest {};

TEST_F(ConsoleTest, PatternsInFileOperandsAreExpandedInNameOrder) {
  std::filesystem::create_directories(dir_.root() / "sub");
  Write("b.bin", PlainFile());
  Write("a.bin", Bytes(8, 0));
  Write("c.txt", Bytes(8, 0));
  Write("sub\\d1.bin", Bytes(8, 0));
  Write("sub\\d2.bin", Bytes(8, 0));
  const ChildResult run = Vantorel({"scan", "--db", kDatabase, "--json", "-j", "2", "*.bin", "sub\\d?.bin", "c.txt"});
  EXPECT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(FileNames(run.out), (std::vector<std::string>{"a.bin", "b.bin", "sub\\d1.bin", "sub\\d2.bin", "c.txt"}));
  const ChildResult none = Vantorel({"scan", "--db", kDatabase, "--json", "*.none"});
  EXPECT_EQ(none.exitCode, 1) << Describe(none);
  EXPECT_EQ(FileNames(none.out), (std::vector<std::string>{"*.none"}));
}

TEST_F(ConsoleTest, ACyrillicGroupNameFromTheCommandLine) {
  AddGroups(kDatabase, {"name = \"Группа\"\n\"блок\" = { 12345678, 23456789 }\n"});
  Bytes bytes(16, 0);
  PutValue(bytes, 4, 0x12345678);
  PutValue(bytes, 8, 0x23456789);
  Write("cyrillic.bin", bytes);
  const ChildResult run = Vantorel({"scan", "--db", kDatabase, "--json", "--group", Arg("Группа"), "cyrillic.bin"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  std::string error;
  const std::optional<JsonValue> report = ReadJson(run.out, error);
  ASSERT_TRUE(report.has_value()) << error << run.out;
  EXPECT_EQ(report->Find("file")->text, "cyrillic.bin");
  const JsonValue* hits = report->Find("hits");
  ASSERT_NE(hits, nullptr);
  ASSERT_EQ(hits->items.size(), 2u) << run.out;
  EXPECT_EQ(hits->items[0].Find("group")->text, "Группа");
  EXPECT_EQ(hits->items[0].Find("description")->text, "блок");
  // The text report names it in UTF-8 too.
  const ChildResult text = Vantorel({"scan", "--db", kDatabase, "--summary", "cyrillic.bin"});
  EXPECT_EQ(text.out.rfind("cyrillic.bin: 16 bytes", 0), 0u) << text.out;
  EXPECT_NE(text.out.find("Группа"), std::string::npos) << text.out;
}

}  // namespace
}  // namespace vantorel::testing
