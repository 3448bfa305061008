// Several files in one vantorel scan: reports in argument order whatever the number of
// jobs, a file that cannot be scanned reported on standard error while the others are
// still scanned (exit 1), and the scan's refusals with the message table's texts.
#include <gtest/gtest.h>

#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

std::vector<std::string> FileNamesOf(const std::string& jsonLines) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(jsonLines)) {
    std::string error;
    const std::optional<JsonValue> report = ReadJson(line, error);
    EXPECT_TRUE(report.has_value()) << error << "\n" << line;
    if (report && report->Find("file") != nullptr) names.push_back(report->Find("file")->text);
  }
  return names;
}

TEST_F(ScanTest, ReportsFollowArgumentOrderWithAnyNumberOfJobs) {
  // The first file is the largest by far, so with several jobs it is finished last.
  Bytes big(8u << 20, 0);
  PutValue(big, 3u << 20, kVA);
  PutValue(big, big.size() - 4, kV1);
  Write("big.bin", big);
  Write("plain.bin", PlainFile());
  Write("zeros.bin", Bytes(16, 0));
  Write("image.exe", PeFile(false));
  Write("image64.exe", PeFile(true));
  const std::vector<std::string> files = {"big.bin", "plain.bin", "zeros.bin", "image.exe", "image64.exe"};

  const auto scan = [&](const std::string& jobs) {
    std::vector<std::string> arguments = {"scan", "--db", kDatabase, "--json", "--hits", "-j", jobs};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return Vantorel(arguments);
  };
  const ChildResult one = scan("1");
  ASSERT_EQ(one.exitCode, 0) << Describe(one);
  EXPECT_EQ(FileNamesOf(one.out), files);
  // Each file's report is its own: the scans share no hits.
  std::string alone;
  for (const std::string& file : files) alone += Vantorel({"scan", "--db", kDatabase, "--json", "--hits", file}).out;
  EXPECT_EQ(one.out, alone);
  for (const char* jobs : {"2", "5"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    const ChildResult parallel = scan(jobs);
    EXPECT_EQ(parallel.exitCode, 0) << Describe(parallel);
    EXPECT_EQ(parallel.out, one.out);
    EXPECT_EQ(parallel.err, "");
  }
}

// Reports too long to hold in memory while they wait their turn go out as they are made:
// in every form the output is still the one a single job prints.
TEST_F(ScanTest, LongHitListsComeOutInOrderWithAnyNumberOfJobs) {
  const auto repeated = [](std::uint32_t value, std::size_t count) {
    Bytes bytes(count * 4, 0);
    for (std::size_t i = 0; i < count; ++i) PutValue(bytes, i * 4, value);
    return bytes;
  };
  // Past the bound held in memory (1 MiB) each; the second also waits behind the first.
  Write("first.bin", repeated(kV1, 60'000));
  Write("plain.bin", PlainFile());
  Write("second.bin", repeated(kVA, 40'000));
  Write("zeros.bin", Bytes(16, 0));
  const std::vector<std::string> files = {"first.bin", "plain.bin", "second.bin", "zeros.bin"};
  const std::vector<std::vector<std::string>> forms = {{"--hits"}, {"--json", "--hits"}, {"--json-lines", "--hits"}};
  for (const std::vector<std::string>& form : forms) {
    SCOPED_TRACE(::testing::PrintToString(form));
    const auto scan = [&](const char* jobs) {
      std::vector<std::string> arguments = {"scan", "--db", kDatabase, "-j", jobs};
      arguments.insert(arguments.end(), form.begin(), form.end());
      arguments.insert(arguments.end(), files.begin(), files.end());
      return Vantorel(arguments);
    };
    const ChildResult one = scan("1");
    ASSERT_EQ(one.exitCode, 0) << Describe(one);
    ASSERT_GT(one.out.size(), std::size_t{2} << 20);
    for (const char* jobs : {"2", "4"}) {
      SCOPED_TRACE(std::string("-j ") + jobs);
      const ChildResult parallel = scan(jobs);
      EXPECT_EQ(parallel.exitCode, 0) << Describe(parallel);
      EXPECT_TRUE(parallel.out == one.out) << "the output differs from -j 1's";
      EXPECT_EQ(parallel.err, one.err);
    }
  }
}

TEST_F(ScanTest, UnscannableFilesAreReportedAndTheOthersStillScanned) {
  Write("plain.bin", PlainFile());
  Write("zeros.bin", Bytes(16, 0));
  Write("three.bin", std::string("\x11\x11\x11", 3));
  Write("empty.bin", std::string());
  std::filesystem::create_directories(dir_.root() / "folder");
  struct Case {
    std::string file;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"missing.bin", "not-found", text::kNotFound},
      {"folder", "is-directory", text::kIsFolder},
      {"three.bin", "too-short", text::kFileTooShort},
      {"empty.bin", "empty", text::kEmpty},
  };
  for (const Case& c : cases) {
    for (const char* jobs : {"1", "2"}) {
      SCOPED_TRACE(c.file + " with -j " + jobs);
      const ChildResult scanned =
          Vantorel({"scan", "--db", kDatabase, "--json", "-j", jobs, "plain.bin", c.file, "zeros.bin"});
      EXPECT_EQ(scanned.exitCode, 1) << Describe(scanned);
      // The failed file has its place among the reports, as an error object.
      EXPECT_EQ(FileNamesOf(scanned.out), (std::vector<std::string>{"plain.bin", c.file, "zeros.bin"}));
      const std::vector<std::string> lines = Lines(scanned.out);
      ASSERT_EQ(lines.size(), 3u) << scanned.out;
      std::string error;
      const std::optional<JsonValue> failure = ReadJson(lines[1], error);
      ASSERT_TRUE(failure.has_value()) << error;
      ASSERT_NE(failure->Find("error"), nullptr) << lines[1];
      EXPECT_EQ(failure->Find("size"), nullptr) << lines[1];
      EXPECT_EQ(failure->Find("error")->Find("code")->text, c.code);
      EXPECT_EQ(failure->Find("error")->Find("message")->text, c.message);
      EXPECT_EQ(scanned.err, "vantorel: " + c.file + ": " + c.message + "\n");
    }
  }
}

TEST_F(ScanTest, AnEmptyPathIsRefusedWithChooseAFileFirst) {
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, ""});
  EXPECT_EQ(scanned.exitCode, 1) << Describe(scanned);
  EXPECT_EQ(scanned.out, "");
  EXPECT_NE(scanned.err.find(text::kChooseFile), std::string::npos) << scanned.err;
}

TEST_F(ScanTest, AGroupNotInTheDatabaseIsAnError) {
  Write("plain.bin", PlainFile());
  // Names are compared with their letter case.
  for (const char* name : {"beta", "Omega", ""}) {
    SCOPED_TRACE(name);
    const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--group", name, "plain.bin"});
    EXPECT_EQ(scanned.exitCode, 1) << Describe(scanned);
    EXPECT_EQ(scanned.out, "");
    EXPECT_NE(scanned.err, "");
  }
}

}  // namespace
}  // namespace vantorel::testing
