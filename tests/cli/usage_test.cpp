// The command line's own surface: wrong usage exits 2 with a message and the usage on
// standard error, --help and --version exit 0 on standard output, and without --db the
// shipped database beside the executable is used.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

class UsageTest : public CliTest {};

TEST_F(UsageTest, WrongUsageExitsTwo) {
  Write("f.bin", std::string(8, '\0'));
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"scan"},
      {"scan", "--db"},
      {"scan", "--bogus", "f.bin"},
      {"scan", "-j", "0", "f.bin"},
      {"scan", "-j", "2x", "f.bin"},
      {"scan", "--group"},
      {"check"},
      {"check", "a.def", "b.def"},
      {"check", "--db", "x.mvt", "a.def"},  // check reads no database
      {"add", "--db", "x.mvt"},
      {"show", "--db", "x.mvt"},
      {"groups", "extra"},
      {"groups", "--json"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ChildResult run = Vantorel(arguments);
    EXPECT_EQ(run.exitCode, 2) << Describe(run);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(Exists("x.mvt"));
}

TEST_F(UsageTest, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    const ChildResult help = Vantorel({option});
    EXPECT_EQ(help.exitCode, 0) << Describe(help);
    EXPECT_EQ(help.out.rfind("usage:", 0), 0u) << help.out;
    for (const char* command : {"scan", "check", "add", "show", "groups"})
      EXPECT_NE(help.out.find(std::string("vantorel ") + command), std::string::npos) << command;
    EXPECT_EQ(help.err, "");
  }
  const ChildResult version = Vantorel({"--version"});
  EXPECT_EQ(version.exitCode, 0) << Describe(version);
  EXPECT_EQ(version.out.rfind("vantorel ", 0), 0u) << version.out;
}

TEST_F(UsageTest, DoubleDashEndsTheOptions) {
  Write("--json", std::string(8, '\0'));
  AddGroups("good.mvt", {"name = \"G\"\ninit = { 1 }\n"});
  const ChildResult scanned = Vantorel({"scan", "--db", "good.mvt", "--", "--json"});
  EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
  EXPECT_EQ(scanned.out.rfind("--json: 8 bytes, plain data\n", 0), 0u) << scanned.out;
}

TEST_F(UsageTest, WithoutDbTheDatabaseBesideTheExecutableIsUsed) {
  // The build puts the shipped database beside the program. It is vantorel.mvt for the
  // console program of either build, vantorel or vantorel-cli.exe, which shares it with
  // the dialog.
  const std::string program = VANTOREL_CLI_PATH;
  const std::string beside = program.substr(0, program.find_last_of("/\\") + 1) + "vantorel.mvt";
  if (!PathExists(beside)) GTEST_SKIP() << "no database beside the program: " << beside;
  const ChildResult byDefault = Vantorel({"groups"});
  const ChildResult named = Vantorel({"groups", "--db", beside});
  ASSERT_EQ(named.exitCode, 0) << Describe(named);
  EXPECT_EQ(byDefault.exitCode, 0) << Describe(byDefault);
  EXPECT_EQ(byDefault.out, named.out);
  EXPECT_NE(named.out, "");
}

}  // namespace
}  // namespace vantorel::testing
