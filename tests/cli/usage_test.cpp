// The command line's own surface: wrong usage exits 2 with one line and a hint naming
// the help on standard error, every help path and --version exit 0 on standard output,
// and without --db the shipped database beside the executable is used.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

class UsageTest : public CliTest {};

TEST_F(UsageTest, WrongUsageIsOneLineAndAHintToTheHelp) {
  Write("f.bin", std::string(8, '\0'));
  struct Case {
    std::vector<std::string> arguments;
    const char* hint;  // the help the hint names, after the program's name
  };
  const Case cases[] = {
      {{}, "--help"},
      {{"frobnicate"}, "--help"},
      {{"scan"}, "scan --help"},
      {{"scan", "--db"}, "scan --help"},
      {{"scan", "--bogus", "f.bin"}, "scan --help"},
      {{"scan", "-j", "0", "f.bin"}, "scan --help"},
      {{"scan", "-j", "2x", "f.bin"}, "scan --help"},
      {{"scan", "--max-size", "12Q", "f.bin"}, "scan --help"},
      {{"scan", "--json=yes", "f.bin"}, "scan --help"},
      {{"scan", "--group"}, "scan --help"},
      // Options that would change nothing in the combination are refused.
      {{"scan", "--json", "--all", "f.bin"}, "scan --help"},
      {{"scan", "--json", "--json-lines", "f.bin"}, "scan --help"},
      {{"scan", "-0", "f.bin"}, "scan --help"},
      {{"scan", "--files-from", "-", "-"}, "scan --help"},
      {{"check"}, "check --help"},
      {{"check", "a.def", "b.def"}, "check --help"},
      {{"check", "--db", "x.mvt", "a.def"}, "check --help"},  // check reads no database
      {{"add", "--db", "x.mvt"}, "add --help"},
      {{"remove", "--db", "x.mvt"}, "remove --help"},
      {{"show", "--db", "x.mvt"}, "show --help"},
      {{"groups", "extra"}, "groups --help"},
      {{"groups", "--json"}, "groups --help"},
      {{"help", "frobnicate"}, "--help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ChildResult run = Vantorel(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << Describe(run);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines[0].rfind("vantorel: ", 0), 0u) << run.err;
    EXPECT_EQ(lines[1], std::string("see '") + text::kProgram + " " + c.hint + "'");
  }
  EXPECT_FALSE(Exists("x.mvt"));
}

TEST_F(UsageTest, EveryHelpPathPrintsToStandardOutput) {
  const std::vector<std::string> commands = {"scan", "check", "add", "remove", "show", "groups", "help"};
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
    SCOPED_TRACE(arguments[0]);
    const ChildResult help = Vantorel(arguments);
    EXPECT_EQ(help.exitCode, 0) << Describe(help);
    EXPECT_EQ(help.out.rfind("usage:", 0), 0u) << help.out;
    for (const std::string& command : commands)
      EXPECT_NE(help.out.find(std::string(text::kProgram) + " " + command), std::string::npos) << command;
    EXPECT_EQ(help.err, "");
  }
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const ChildResult byOption = Vantorel({command, "--help"});
    const ChildResult byShort = Vantorel({command, "-h", "and", "operands", "ignored"});
    const ChildResult byHelp = Vantorel({"help", command});
    EXPECT_EQ(byOption.exitCode, 0) << Describe(byOption);
    EXPECT_EQ(byOption.out.rfind(std::string("usage: ") + text::kProgram + " " + command, 0), 0u) << byOption.out;
    EXPECT_EQ(byShort.out, byOption.out);
    EXPECT_EQ(byHelp.out, byOption.out);
    EXPECT_EQ(byOption.err, "");
  }
  // Every option scan takes is described with its default where it has one.
  const std::string scan = Vantorel({"scan", "--help"}).out;
  for (const char* option : {"--db PATH", "--json", "--json-lines", "--hits", "--group NAME", "--all", "-j, --jobs N",
                             "-r, --recursive", "--files-from LIST", "-0, --null", "--max-size N"})
    EXPECT_NE(scan.find(option), std::string::npos) << option;
  EXPECT_NE(scan.find("default: one per processor"), std::string::npos) << scan;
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
