// A database too big for the memory the process may have: every command that reads it
// stops with one line saying memory ran out and exit 1, before it scans, prints or
// writes anything. The limit is a real one, RLIMIT_AS of the child, set just above what
// the program needs for a tiny database, so the big database's load is what fails.
// A file with millions of hits is listed, with several jobs, within the memory of its
// scan, and the files after it are still reported.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr unsigned long long kMiB = 1024 * 1024;

// A database of one group "Big" with `count` values, one reference each: 10 bytes a
// value in the file, several times that once loaded.
Bytes BigDatabase(std::uint32_t count) {
  const std::string group = "Big";
  const std::string desc = "d";
  const std::size_t descSection = 10 + group.size() + 1;
  const std::size_t valueSection = descSection + 6 + desc.size() + 1;
  Bytes bytes(valueSection + 8 + std::size_t{count} * 10, 0);
  Put32(bytes, 0, 0x2B6E91F4);
  Put32(bytes, 4, static_cast<std::uint32_t>(descSection));
  Put16(bytes, 8, 1);
  std::copy(group.begin(), group.end(), bytes.begin() + 10);
  Put32(bytes, descSection, static_cast<std::uint32_t>(valueSection));
  Put16(bytes, descSection + 4, 1);
  std::copy(desc.begin(), desc.end(), bytes.begin() + static_cast<std::ptrdiff_t>(descSection + 6));
  Put32(bytes, valueSection, static_cast<std::uint32_t>(bytes.size()));
  Put32(bytes, valueSection + 4, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = valueSection + 8 + std::size_t{i} * 10;
    Put32(bytes, at, 0x10000000u + i * 7);
    Put16(bytes, at + 4, 1);  // one reference, (group 0, description 0)
  }
  return bytes;
}

class MemoryLimitTest : public CliTest {
 protected:
  ChildResult Limited(unsigned long long limit, const std::vector<std::string>& arguments) const {
    ChildRun run;
    run.program = VANTOREL_CLI_PATH;
    run.environment = {"LC_ALL", "LC_MESSAGES", "LANG=C"};
    run.arguments = arguments;
    run.workingDirectory = dir_.root().string();
    run.addressSpaceLimit = limit;
    return RunChild(run);
  }
};

TEST_F(MemoryLimitTest, ADatabaseLoadThatRunsOutOfMemoryEndsTheCommandBeforeAnyScan) {
  if (kSanitized) GTEST_SKIP() << "an address space limit does not go with the sanitizers' shadow memory";
  Write("tiny.mvt", BigDatabase(1));
  Bytes sample(4096, 0);
  PutValue(sample, 100, 0x10000000);
  Write("sample.bin", sample);
  // The least limit, in steps of 4 MiB, under which the program scans with a tiny
  // database.
  unsigned long long enough = 0;
  for (unsigned long long limit = 4 * kMiB; limit <= 1024 * kMiB && enough == 0; limit += 4 * kMiB) {
    if (Limited(limit, {"scan", "-j", "1", "--db", "tiny.mvt", "sample.bin"}).exitCode == 0) enough = limit;
  }
  ASSERT_NE(enough, 0u) << "the program does not run under 1 GiB of address space";

  // 20 MB of file, about 190 MB once loaded, against 48 MiB to spare.
  const Bytes big = BigDatabase(2'000'000);
  Write("big.mvt", big);
  const unsigned long long limit = enough + 48 * kMiB;
  Write("group.def", "name = \"G\"\ninit = { 1 }\n");
  const std::vector<std::vector<std::string>> commands = {
      {"scan", "-j", "1", "--db", "big.mvt", "sample.bin"},
      {"scan", "-j", "4", "--json", "--db", "big.mvt", "sample.bin", "sample.bin"},
      {"groups", "--db", "big.mvt"},
      {"show", "--db", "big.mvt", "Big"},
      {"export", "--yara", "--db", "big.mvt", "Big"},
      {"add", "--db", "big.mvt", "group.def"},
      {"remove", "--db", "big.mvt", "Big"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(::testing::PrintToString(command));
    const ChildResult run = Limited(limit, command);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(text::kProgram) + ": big.mvt: " + text::kDatabaseOutOfMemory + "; nothing was done\n");
  }
  EXPECT_EQ(ReadFileBytes(dir_.Path("big.mvt")), big);
  EXPECT_FALSE(Exists("big.mvt.bak"));
  EXPECT_EQ(TemporariesIn(dir_), 0);

  // With the memory it needs the same database is read and the scan finds its value.
  const ChildResult whole = Limited(0, {"scan", "-j", "1", "--all", "--db", "big.mvt", "sample.bin"});
  EXPECT_EQ(whole.exitCode, 0) << Describe(whole);
  EXPECT_NE(whole.out.find("Big"), std::string::npos) << whole.out;
}

TEST_F(MemoryLimitTest, MillionsOfHitsAreListedWithinTheMemoryOfTheScans) {
  if (kSanitized) GTEST_SKIP() << "an address space limit does not go with the sanitizers' shadow memory";
  Write("tiny.mvt", BigDatabase(1));
  // 4 Mi hits: 32 MiB kept by the scan, some 2 GB of rows once formatted.
  Bytes many(std::size_t{16} << 20, 0);
  for (std::size_t at = 0; at < many.size(); at += 4) PutValue(many, at, 0x10000000);
  Write("many.bin", many);
  Bytes small(4096, 0);
  PutValue(small, 100, 0x10000000);
  Write("small.bin", small);
  // The rows pass through a shell that keeps the last few and counts them all, so the
  // test holds none of them; the program's status comes last on standard error.
  const auto listed = [&](unsigned long long limit, const char* jobs, const std::vector<std::string>& form) {
    ChildRun run;
    run.program = "/bin/sh";
    run.arguments = {"-c", "{ \"$0\" \"$@\"; echo \"status $?\" >&2; } | awk '{ n++; last = $0 } /small\\.bin/ { print } END { print n; print last }'",
                     VANTOREL_CLI_PATH, "scan", "--db", "tiny.mvt", "-j", jobs};
    run.arguments.insert(run.arguments.end(), form.begin(), form.end());
    run.arguments.insert(run.arguments.end(), {"many.bin", "small.bin"});
    run.environment = {"LC_ALL", "LC_MESSAGES", "LANG=C"};
    run.workingDirectory = dir_.root().string();
    run.addressSpaceLimit = limit;
    return RunChild(run);
  };
  for (const std::vector<std::string>& form : {std::vector<std::string>{"--hits"}, {"--json-lines", "--hits"}}) {
    SCOPED_TRACE(::testing::PrintToString(form));
    const ChildResult whole = listed(0, "1", form);
    ASSERT_EQ(whole.err, "status 0\n") << Describe(whole);
    ASSERT_NE(whole.out.find("small.bin"), std::string::npos) << whole.out;
    const ChildResult limited = listed(1024 * kMiB, "2", form);
    EXPECT_EQ(limited.err, "status 0\n") << Describe(limited);
    EXPECT_EQ(limited.out, whole.out);
  }
}

}  // namespace
}  // namespace vantorel::testing
