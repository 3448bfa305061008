// Where scan's inputs come from besides the FILE operands: folders walked with -r (by
// name, each file once), lists of names (--files-from, by line or NUL-separated, from a
// file or standard input), standard input itself ("-"), and files passed over by
// --max-size. Every input keeps its place in the output, a failed one as an error object.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

JsonValue ReadLine(const std::string& line) {
  std::string error;
  std::optional<JsonValue> value = ReadJson(line, error);
  EXPECT_TRUE(value.has_value()) << error << "\n" << line;
  return value.value_or(JsonValue{});
}

std::vector<JsonValue> Reports(const std::string& out) {
  std::vector<JsonValue> reports;
  for (const std::string& line : Lines(out)) reports.push_back(ReadLine(line));
  return reports;
}

std::vector<std::string> FileNames(const std::string& out) {
  std::vector<std::string> names;
  for (const JsonValue& report : Reports(out)) {
    const JsonValue* file = report.Find("file");
    names.push_back(file != nullptr ? file->text : "(no file)");
  }
  return names;
}

std::uint64_t FoundOf(const JsonValue& report, const std::string& group) {
  for (const JsonValue& g : report.Find("groups")->items) {
    if (g.Find("name")->text == group) return g.Find("found")->integer;
  }
  ADD_FAILURE() << "no group " << group;
  return 0;
}

// The platform's form of a relative path written with '/'.
std::string Native(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
#endif
  return path;
}

class ScanInputsTest : public ScanTest {
 protected:
  void MakeFolder(const std::string& name) const { std::filesystem::create_directories(dir_.root() / name); }
};

TEST_F(ScanInputsTest, RecursiveWalkTakesFilesByNameFolderAfterFolder) {
  MakeFolder("tree/sub/deeper");
  MakeFolder("tree/empty");
  Write("tree/b.bin", PlainFile());
  Write("tree/A.bin", Bytes(8, 0));
  Write("tree/sub/c.bin", PeFile(false));
  Write("tree/sub/deeper/d.bin", PlainFile());
  Write("tree/z.bin", Bytes(8, 0));
  Write("top.bin", PlainFile());
  // Byte order: upper case before lower case; a folder's files where its name sorts.
  const std::vector<std::string> expected = {"top.bin",
                                             Native("tree/A.bin"),
                                             Native("tree/b.bin"),
                                             Native("tree/sub/c.bin"),
                                             Native("tree/sub/deeper/d.bin"),
                                             Native("tree/z.bin")};
  std::string first;
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    const ChildResult run = Vantorel({"scan", "--db", kDatabase, "--json", "-r", "-j", jobs, "top.bin", "tree"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(FileNames(run.out), expected);
    EXPECT_EQ(run.err, "");
    if (first.empty()) first = run.out;
    EXPECT_EQ(run.out, first);
  }
  // Without -r a folder is an error that says what to do.
  const ChildResult flat = Vantorel({"scan", "--db", kDatabase, "tree"});
  EXPECT_EQ(flat.exitCode, 1);
  EXPECT_EQ(flat.err, std::string("vantorel: tree: ") + text::kIsFolder + "\n");
}

TEST_F(ScanInputsTest, AFolderOfThousandsIsScannedOnceEachInOrder) {
  MakeFolder("many");
  std::vector<std::string> expected;
  for (int i = 0; i < 5000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "many/f%05d.bin", i);
    Bytes bytes(8, 0);
    if (i % 7 == 0) PutValue(bytes, 4, kV1);
    Write(name, bytes);
    expected.push_back(Native(name));
  }
  // Eight jobs share the one database loaded and print what one job prints.
  const ChildResult run = Vantorel({"scan", "--db", kDatabase, "--json", "-r", "-j", "8", "many"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ChildResult alone = Vantorel({"scan", "--db", kDatabase, "--json", "-r", "-j", "1", "many"});
  EXPECT_TRUE(run.out == alone.out) << "-j 8 and -j 1 differ";
  const std::vector<JsonValue> reports = Reports(run.out);
  ASSERT_EQ(reports.size(), expected.size());
  for (std::size_t i = 0; i < reports.size(); ++i) {
    ASSERT_EQ(reports[i].Find("file")->text, expected[i]);
    // Beta's count shows each report is its own file's.
    EXPECT_EQ(FoundOf(reports[i], "Beta"), i % 7 == 0 ? 1u : 0u) << expected[i];
  }
}

TEST_F(ScanInputsTest, ListsOfNamesByLineOrByNul) {
  Write("plain.bin", PlainFile());
  Write("zeros.bin", Bytes(16, 0));
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string list;  // written to list.txt, or given on standard input
    bool onStandardInput;
  };
  const Case cases[] = {
      {"lines, CR LF and blank lines", {"--files-from", "list.txt"}, "plain.bin\r\n\nmissing.bin\nzeros.bin", false},
      {"NUL-separated on standard input", {"--files-from", "-", "-0"}, std::string("plain.bin\0missing.bin\0zeros.bin\0", 32),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.onStandardInput) Write("list.txt", c.list);
    std::vector<std::string> arguments = {"scan", "--db", kDatabase, "--json"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ChildResult run = Vantorel(arguments, c.onStandardInput ? c.list : std::string());
    EXPECT_EQ(run.exitCode, 1) << Describe(run);  // missing.bin
    EXPECT_EQ(FileNames(run.out), (std::vector<std::string>{"plain.bin", "missing.bin", "zeros.bin"}));
    EXPECT_EQ(run.err, std::string("vantorel: missing.bin: ") + text::kNotFound + "\n");
  }
  // Operands come first, then the list.
  Write("list.txt", "zeros.bin\n");
  const ChildResult both = Vantorel({"scan", "--db", kDatabase, "--json", "--files-from", "list.txt", "plain.bin"});
  EXPECT_EQ(both.exitCode, 0) << Describe(both);
  EXPECT_EQ(FileNames(both.out), (std::vector<std::string>{"plain.bin", "zeros.bin"}));
  // A list that cannot be read is a failure of its own.
  const ChildResult noList = Vantorel({"scan", "--db", kDatabase, "--json", "--files-from", "nolist.txt"});
  EXPECT_EQ(noList.exitCode, 1) << Describe(noList);
  EXPECT_EQ(FileNames(noList.out), (std::vector<std::string>{"nolist.txt"}));
}

TEST_F(ScanInputsTest, StandardInputIsScannedLikeAFile) {
  Write("plain.bin", PlainFile());
  const Bytes plain = PlainFile();
  const std::string bytes(plain.begin(), plain.end());
  const ChildResult fromFile = Vantorel({"scan", "--db", kDatabase, "--hits", "plain.bin"});
  const ChildResult fromInput = Vantorel({"scan", "--db", kDatabase, "--hits", "-"}, bytes);
  ASSERT_EQ(fromInput.exitCode, 0) << Describe(fromInput);
  std::string expected = fromFile.out;
  expected.replace(0, std::string("plain.bin").size(), "<stdin>");
  EXPECT_EQ(fromInput.out, expected);

  struct Case {
    std::string input;
    const char* code;
    const char* message;
  };
  const Case refused[] = {{"", "empty", text::kEmpty}, {std::string("\x11\x11\x11", 3), "too-short", text::kFileTooShort}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.code);
    const ChildResult run = Vantorel({"scan", "--db", kDatabase, "--json", "-"}, c.input);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    const std::vector<JsonValue> reports = Reports(run.out);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Find("file")->text, "<stdin>");
    ASSERT_NE(reports[0].Find("error"), nullptr) << run.out;
    EXPECT_EQ(reports[0].Find("error")->Find("code")->text, c.code);
    EXPECT_EQ(run.err, std::string("vantorel: <stdin>: ") + c.message + "\n");
  }
}

TEST_F(ScanInputsTest, MaxSizePassesLargerFilesOverWithANote) {
  Write("plain.bin", PlainFile());  // 28 bytes
  Write("big.bin", Bytes(2048, 0));
  const ChildResult text = Vantorel({"scan", "--db", kDatabase, "--max-size", "1K", "big.bin", "plain.bin"});
  EXPECT_EQ(text.exitCode, 0) << Describe(text);
  EXPECT_EQ(text.out.rfind("plain.bin: 28 bytes", 0), 0u) << text.out;
  EXPECT_NE(text.err.find("big.bin"), std::string::npos) << text.err;
  const ChildResult json = Vantorel({"scan", "--db", kDatabase, "--json", "--max-size", "28", "big.bin", "plain.bin"});
  EXPECT_EQ(json.exitCode, 0) << Describe(json);
  const std::vector<JsonValue> reports = Reports(json.out);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].Find("skipped")->text, "max-size");
  EXPECT_EQ(reports[0].Find("size")->integer, 2048u);
  EXPECT_EQ(reports[1].Find("skipped"), nullptr);  // a file of exactly the limit is scanned
}

TEST_F(ScanInputsTest, JsonLinesNeverGrowWithTheHits) {
  // Ten thousand hits of one value: --json holds them on one line, --json-lines one a line.
  Bytes many(80000, 0);
  for (std::size_t at = 0; at < many.size(); at += 8) PutValue(many, at, kV1);
  Write("many.bin", many);
  const ChildResult lines = Vantorel({"scan", "--db", kDatabase, "--json-lines", "--group", "Beta", "many.bin"});
  ASSERT_EQ(lines.exitCode, 0) << lines.err;
  const std::vector<JsonValue> records = Reports(lines.out);
  ASSERT_EQ(records.size(), 1u + 10000u);
  EXPECT_EQ(records[0].Find("type")->text, "file");
  EXPECT_EQ(records[0].Find("hits"), nullptr);
  std::uint64_t previous = 0;
  for (std::size_t i = 1; i < records.size(); ++i) {
    ASSERT_EQ(records[i].Find("type")->text, "hit");
    EXPECT_EQ(records[i].Find("file")->text, "many.bin");
    EXPECT_EQ(records[i].Find("group")->text, "Beta");
    EXPECT_EQ(records[i].Find("value")->integer, kV1);
    const std::uint64_t offset = records[i].Find("offset")->integer;
    if (i > 1) {
      EXPECT_EQ(offset, previous + 8);
    }
    previous = offset;
  }
  for (const std::string& line : Lines(lines.out)) ASSERT_LT(line.size(), 1000u);
  // The same hits as the one-line form, in the same order.
  const ChildResult one = Vantorel({"scan", "--db", kDatabase, "--json", "--group", "Beta", "many.bin"});
  const std::vector<JsonValue> whole = Reports(one.out);
  ASSERT_EQ(whole.size(), 1u);
  ASSERT_EQ(whole[0].Find("hits")->items.size(), 10000u);
  EXPECT_EQ(whole[0].Find("hits")->items[9999].Find("offset")->integer, previous);
}

}  // namespace
}  // namespace vantorel::testing

namespace vantorel::testing {
namespace {

TEST_F(ScanInputsTest, LinesOfAnyLengthComeOutWhole) {
  // A group and a block named with 1,500 letters each: every report form prints them whole.
  const std::string name(1500, 'N');
  const std::string block(1500, 'b');
  AddGroups("long.mvt", {"name = \"" + name + "\"\n\"" + block + "\" = { 12345678, 23456789, 3456789A }\n"});
  Bytes bytes(64, 0);
  PutValue(bytes, 8, 0x12345678);
  PutValue(bytes, 12, 0x23456789);
  PutValue(bytes, 16, 0x3456789A);
  Write("long.bin", bytes);
  for (const std::vector<std::string>& form :
       std::vector<std::vector<std::string>>{{}, {"--summary"}, {"--missing"}, {"--all"}}) {
    SCOPED_TRACE(::testing::PrintToString(form));
    std::vector<std::string> arguments = {"scan", "--db", "long.mvt", "--hits"};
    arguments.insert(arguments.end(), form.begin(), form.end());
    arguments.push_back("long.bin");
    const ChildResult run = Vantorel(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    bool named = false, described = false;
    for (const std::string& line : Lines(run.out)) {
      if (line.find(name) != std::string::npos) named = true;
      // The hits end with the block's description; nothing of it is cut or carried over.
      if (line.find("12345678") != std::string::npos && line.size() > block.size()) {
        described = line.compare(line.size() - block.size(), block.size(), block) == 0;
      }
    }
    EXPECT_TRUE(named) << run.out;
    EXPECT_TRUE(described) << run.out;
  }
}

}  // namespace
}  // namespace vantorel::testing
